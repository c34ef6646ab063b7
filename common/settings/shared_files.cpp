/*
 * Finds a folder of shipped files by trying three places in order, where a place that cannot be
 * examined counts as absent instead of throwing.
 */
#include "common/settings/shared_files.h"

#include <system_error>

// Set by the build: the package's data folder, and for a developer build
// its source tree.
#ifndef ZEB_DATA_DIR
#define ZEB_DATA_DIR ""
#endif
#ifndef ZEB_SOURCE_DIR
#define ZEB_SOURCE_DIR ""
#endif

namespace zeb {

namespace fs = std::filesystem;

fs::path RunningProgram() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : program;
}

std::optional<fs::path> FindSharedFolder(const SharedFolder& folder, const fs::path& program) {
  std::error_code ec;
  auto usable = [&ec](const fs::path& path) { return fs::is_directory(path, ec); };
  // Two parent steps drop the file name and its folder, so /usr/bin/zebconsole leads to
  // /usr/share/zeb-variro.
  if (!program.empty()) {
    const fs::path beside = program.parent_path().parent_path() / "share" / "zeb-variro" / folder.installed;
    if (usable(beside)) return beside;
  }
  // An empty base joined to a name would be a relative path, looked up in the current directory;
  // the empty() test prevents that.
  if (const fs::path source = ZEB_SOURCE_DIR; !source.empty() && usable(source / folder.source)) {
    return source / folder.source;
  }
  if (const fs::path data = ZEB_DATA_DIR; !data.empty() && usable(data / folder.installed)) {
    return data / folder.installed;
  }
  return std::nullopt;
}

}  // namespace zeb
