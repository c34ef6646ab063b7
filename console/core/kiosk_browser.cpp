/*
 * Splits a PATH-style list into folders and returns the first executable regular file that bears a
 * known browser's name.
 */
#include "console/core/kiosk_browser.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace zeb {

std::optional<std::filesystem::path> FindKioskBrowser(std::string_view path_list) {
  std::vector<std::filesystem::path> folders;
  while (!path_list.empty()) {
    const auto colon = path_list.find(':');
    const auto folder = path_list.substr(0, colon);
    // Empty entries are dropped: "/usr/bin::/bin" gives two folders.
    if (!folder.empty()) folders.emplace_back(folder);
    if (colon == std::string_view::npos) break;
    path_list.remove_prefix(colon + 1);
  }
  // Names are the outer loop, so a better browser in a late folder beats a lesser one in an early
  // folder.
  for (auto name : kKioskBrowsers)
    for (const auto& folder : folders) {
      const auto candidate = folder / name;
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
  return std::nullopt;
}

std::optional<std::filesystem::path> FindKioskBrowserOnPath() {
  const char* path = std::getenv("PATH");
  return FindKioskBrowser(path ? path : "");
}

}  // namespace zeb
