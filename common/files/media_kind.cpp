/*
 * Tells file types apart by their leading bytes, and for a whole JPEG by its last two as well.
 */
#include "common/files/media_kind.h"

namespace zeb {

bool LooksLikeJpeg(std::string_view bytes) { return bytes.starts_with(std::string_view("\xFF\xD8\xFF", 3)); }

bool LooksLikeWholeJpeg(std::string_view bytes) {
  // The markers may overlap: FF D8 FF D9 passes, its third byte serving both.
  return bytes.size() >= 4 && LooksLikeJpeg(bytes) && bytes.ends_with(std::string_view("\xFF\xD9", 2));
}

bool LooksLikeFlash(std::string_view bytes) {
  return bytes.starts_with("FWS") || bytes.starts_with("CWS") || bytes.starts_with("ZWS");
}

}  // namespace zeb
