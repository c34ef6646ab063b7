/*
 * Finds a free name for the JPEG in the picture folder, starting from the moment's own name, and
 * hands the bytes to an atomic write.
 */
#include "console/video/snapshot_file.h"

#include <system_error>

#include "common/files/file_io.h"
#include "common/text/date_format.h"

namespace zeb {

namespace fs = std::filesystem;

std::string SnapshotFileName(WallTime t) { return FormatDateTime("ddd-dd-mmm-yy-hh-nn-ss", t) + ".jpg"; }

fs::path SaveSnapshot(const DataHome& home, std::string_view jpeg, WallTime t) {
  const fs::path folder = home.picture_messages();
  std::error_code error;
  fs::create_directories(folder, error);
  // create_directories with an error_code does not throw on failure, so the folder's presence
  // decides.
  if (!fs::is_directory(folder, error)) throw FileError("The picture folder " + folder.string() + " cannot be made");
  const std::string name = SnapshotFileName(t);
  // Cuts the four characters of ".jpg", so a second save within one second ends in " 2.jpg".
  const std::string base = name.substr(0, name.size() - 4);
  fs::path file = folder / name;
  for (int n = 2; fs::exists(file, error); ++n) file = folder / (base + " " + std::to_string(n) + ".jpg");
  ReplaceFileAtomically(file, jpeg);
  return file;
}

}  // namespace zeb
