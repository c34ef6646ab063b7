// Small previews of the library's pictures for its list, made with a scaled
// decode and kept in "Conf/Picture Thumbnails/" beside the library (never
// in it, where slideshows and the list would take them for pictures). A
// thumbnail carries its picture's modification time, so a rotated or
// replaced picture gets a new one on its next request. Made once, a
// thumbnail stays until its picture changes or is deleted.
//
// REQUIRES: Cached and Forget on the loop thread; ThumbnailFor decodes, so
// it runs on the picture worker (one at a time).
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
  std::optional<std::filesystem::path> ThumbnailFor(const std::filesystem::path& picture) const;
  // The thumbnail when it is there and up to date, without decoding.
  std::optional<std::filesystem::path> Cached(const std::filesystem::path& picture) const;
  // The picture was deleted: so is its thumbnail.
  void Forget(const std::filesystem::path& picture) const;
  // Delete All: every thumbnail goes.
  void ForgetAll() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace zeb
