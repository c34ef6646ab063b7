/*
 * Checks the length in bytes first, then each byte against ASCII ranges, so empty and accented ids
 * are refused.
 */
#include "console/core/screen_id.h"

#include <algorithm>

namespace zeb {

bool IsScreenId(const std::string& id) {
  if (id.size() < 8 || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace zeb
