/*
 * Keeps one thumbnail file per picture and decides whether it is current by comparing modification
 * times. A request first tries the cached file; otherwise the picture is read, checked for size,
 * scaled and written to a part file, which is stamped with the picture's time and renamed into
 * place.
 */
#include "console/pictures/thumbnail_cache.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "common/files/file_io.h"
#include "console/pictures/jpeg_tools.h"

namespace zeb {
namespace fs = std::filesystem;

ThumbnailCache::ThumbnailCache(const DataHome& home) : folder_(home.conf() / "Picture Thumbnails") {}

namespace {
// Appends to the full file name, so a.jpg gives a.jpg.jpg and names differing only in extension
// stay apart.
fs::path ThumbnailPath(const fs::path& folder, const fs::path& picture) {
  return folder / (picture.filename().string() + ".jpg");
}
}  // namespace

std::optional<fs::path> ThumbnailCache::Cached(const fs::path& picture) const {
  std::error_code error;
  const auto picture_time = fs::last_write_time(picture, error);
  if (error) return std::nullopt;
  const fs::path thumbnail = ThumbnailPath(folder_, picture);
  const auto thumbnail_time = fs::last_write_time(thumbnail, error);
  // Equality, not newer-than: a picture replaced by one with an older date also gets a new
  // thumbnail.
  if (!error && thumbnail_time == picture_time) return thumbnail;
  return std::nullopt;
}

void ThumbnailCache::Forget(const fs::path& picture) const {
  std::error_code ignored;
  fs::remove(ThumbnailPath(folder_, picture), ignored);
}

void ThumbnailCache::ForgetAll() const {
  std::error_code ignored;
  // Collected first, so the folder is not changed while it is being iterated.
  std::vector<fs::path> thumbnails;
  for (fs::directory_iterator it(folder_, ignored), end; !ignored && it != end; it.increment(ignored))
    if (it->path().extension() == ".jpg") thumbnails.push_back(it->path());
  for (const fs::path& thumbnail : thumbnails) fs::remove(thumbnail, ignored);
}

std::optional<fs::path> ThumbnailCache::ThumbnailFor(const fs::path& picture) const {
  if (auto cached = Cached(picture)) return cached;
  std::error_code error;
  // Taken before the bytes are read: if the picture is replaced in between, the thumbnail carries
  // the old time and is made again.
  const auto picture_time = fs::last_write_time(picture, error);
  if (error) return std::nullopt;
  const fs::path thumbnail = ThumbnailPath(folder_, picture);

  const auto bytes = ReadFileIfExists(picture);
  if (!bytes) return std::nullopt;
  fs::create_directories(folder_);
  if (const auto refusal = PictureTooLarge(*bytes)) throw JpegError(*refusal);
  const std::string small = JpegThumbnail(*bytes, kThumbnailSide);
  // Renamed in whole, but not synced: a thumbnail lost in a crash is made again.
  const fs::path part = folder_ / ("." + thumbnail.filename().string() + ".part");
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(small.data(), static_cast<std::streamsize>(small.size()));
    if (!out.flush()) throw FileError("The thumbnail " + part.string() + " could not be written");
  }
  // Stamped before the rename, so the final name never appears with a time that does not match.
  fs::last_write_time(part, picture_time);
  fs::rename(part, thumbnail);
  return thumbnail;
}

}  // namespace zeb
