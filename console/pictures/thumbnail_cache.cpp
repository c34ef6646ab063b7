/*
 * Finds or makes a picture's thumbnail, comparing modification times alone: on a mismatch the
 * scaled copy goes to a part file, is stamped with the picture's time and is renamed into place.
 */
#include "console/pictures/thumbnail_cache.h"

#include <fstream>
#include <system_error>

#include "common/files/file_io.h"
#include "console/pictures/jpeg_tools.h"

namespace zeb {
namespace fs = std::filesystem;

ThumbnailCache::ThumbnailCache(const DataHome& home) : folder_(home.conf() / "Picture Thumbnails") {}

std::optional<fs::path> ThumbnailCache::ThumbnailFor(const fs::path& picture) {
  std::error_code error;
  const auto picture_time = fs::last_write_time(picture, error);
  if (error) return std::nullopt;
  const fs::path thumbnail = folder_ / (picture.filename().string() + ".jpg");
  const auto thumbnail_time = fs::last_write_time(thumbnail, error);
  // Equal, not newer: a picture replaced by an older file gets a new thumbnail too.
  if (!error && thumbnail_time == picture_time) return thumbnail;

  const auto bytes = ReadFileIfExists(picture);
  if (!bytes) return std::nullopt;
  fs::create_directories(folder_);
  const std::string small = JpegThumbnail(*bytes, kThumbnailSide);
  // Renamed in whole, but not synced: a thumbnail lost in a crash is made again.
  const fs::path part = folder_ / ("." + thumbnail.filename().string() + ".part");
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(small.data(), static_cast<std::streamsize>(small.size()));
    if (!out.flush()) throw FileError("The thumbnail " + part.string() + " could not be written");
  }
  // Stamped before the rename, with the time read before the content: a picture changed in between
  // no longer matches and is made again next time.
  fs::last_write_time(part, picture_time);
  fs::rename(part, thumbnail);
  return thumbnail;
}

}  // namespace zeb
