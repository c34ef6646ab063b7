// The browser check of start-up: the output page needs a browser that can
// run full screen (kiosk mode) on the output monitor. This finds one on PATH.
// Pure file system look-ups; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zeb {

// The browsers looked for, best first.
inline constexpr std::string_view kKioskBrowsers[] = {"chromium", "chromium-browser", "google-chrome",
                                                      "google-chrome-stable", "firefox", "firefox-esr"};

// The warning when none is found.
inline constexpr std::string_view kNoKioskBrowserMessage =
    "ZEB Variro requires Chromium, Chrome or Firefox to show the output screen";

// The first of kKioskBrowsers that is an executable file in one of the
// folders of path_list (a PATH value, folders separated by ':').
std::optional<std::filesystem::path> FindKioskBrowser(std::string_view path_list);
// The same with this process's PATH.
std::optional<std::filesystem::path> FindKioskBrowserOnPath();

}  // namespace zeb
