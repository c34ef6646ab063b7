// Small previews of the library's pictures for its list, made with a scaled
// decode and kept in "Conf/Picture Thumbnails/" beside the library (never
// in it, where slideshows and the list would take them for pictures). A
// thumbnail carries its picture's modification time, so a rotated or
// replaced picture gets a new one on its next request.
//
// REQUIRES: loop thread.
#pragma once

#include <filesystem>
#include <optional>

#include "common/settings/paths.h"

namespace zeb {

inline constexpr int kThumbnailSide = 160;

class ThumbnailCache {
 public:
  explicit ThumbnailCache(const DataHome& home);

  const std::filesystem::path& folder() const { return folder_; }

  // The thumbnail file of picture (a full path), made now when missing or
  // older than the picture; nullopt when the picture is gone. Throws
  // JpegError when its content is not a picture that decodes.
  std::optional<std::filesystem::path> ThumbnailFor(const std::filesystem::path& picture);

 private:
  std::filesystem::path folder_;
};

}  // namespace zeb
