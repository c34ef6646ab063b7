/*
 * Finds the placement file that belongs to a template and moves the window's four numbers between
 * it and a VideoPlacement. Callers resolve the path first and must handle nullopt before reading
 * or writing.
 */
#include "console/video/video_placement.h"

#include <system_error>

#include "common/ini/ini_file.h"

namespace zeb {

namespace fs = std::filesystem;

std::optional<fs::path> PlacementFileFor(const DataHome& home, std::string_view stored_template) {
  const std::optional<fs::path> file = home.resolve_template(stored_template);
  if (!file || !file->has_filename()) return std::nullopt;
  // The first dot of the file's own name: a dot in a folder name ("v1.2")
  // must not cut the path there.
  const std::string name = file->filename().string();
  // "6 MSG.old.htm" gives "6 MSG"; a name without a dot is kept whole, as find then returns npos.
  // A name such as ".htm" leaves nothing and is refused below.
  const std::string base = name.substr(0, name.find('.'));
  if (base.empty()) return std::nullopt;
  return file->parent_path() / (base + ".ini");
}

bool IsExistingFile(const std::optional<fs::path>& path) {
  // The error_code overload makes a failed lookup count as no file instead of throwing.
  std::error_code error;
  return path && fs::is_regular_file(*path, error);
}

bool ReadPlacement(const fs::path& file, VideoPlacement& placement) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return false;
  const IniFile ini(file);
  // The present value is passed as the fallback, which is how a missing key leaves that field
  // unchanged.
  placement.left = ini.read_int(kPlacementSection, "Left", placement.left);
  placement.top = ini.read_int(kPlacementSection, "Top", placement.top);
  placement.height = ini.read_int(kPlacementSection, "Height", placement.height);
  placement.width = ini.read_int(kPlacementSection, "Width", placement.width);
  return true;
}

void WritePlacement(const fs::path& file, const VideoPlacement& placement) {
  const IniFile ini(file);
  ini.write_int(kPlacementSection, "Top", placement.top);
  ini.write_int(kPlacementSection, "Left", placement.left);
  ini.write_int(kPlacementSection, "Height", placement.height);
  ini.write_int(kPlacementSection, "Width", placement.width);
}

}  // namespace zeb
