// Where a program of the suite finds the files it ships with: the web pages
// and the files a new data home is seeded with. In order:
//   1. <program>/../share/zeb-variro/<installed name>, so an installed tree
//      works wherever it was unpacked (a package under /usr, a test root);
//   2. the developer build's source tree (<source>/<source name>), compiled
//      in only when the build is not a package build;
//   3. the data folder chosen at build time (ZEB_DATA_DIR,
//      /usr/share/zeb-variro for the package).
// Plain functions on the file system; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zeb {

struct SharedFolder {
  std::string_view installed;  // name under share/zeb-variro: "web", "assets"
  std::string_view source;     // path in the source tree: "web/dist", "assets"
};

inline constexpr SharedFolder kSharedWeb{"web", "web/dist"};
inline constexpr SharedFolder kSharedAssets{"assets", "assets"};

// The running program's path (/proc/self/exe); empty when unknown.
std::filesystem::path RunningProgram();

// The first of the places above that is a folder; nullopt when none is.
// program: the running program's path (empty: that place is skipped).
std::optional<std::filesystem::path> FindSharedFolder(const SharedFolder& folder,
                                                      const std::filesystem::path& program);

}  // namespace zeb
