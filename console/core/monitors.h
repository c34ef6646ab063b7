// The displays of the machine, for the two monitor pickers of System Setup
// and the placement of the kiosk output. They come from a command the
// installer may change ("WEB" MonitorsCommand, default "xrandr
// --listmonitors", which both X and XWayland answer), read once at start-up.
// A machine that cannot tell (no display server, no such program) has no
// list, and the pickers say so.
//
// REQUIRES: loop thread for ListMonitors (it waits up to a second for the
// command); the parser is pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/setting_keys.h"

namespace zeb {

namespace setting {
inline constexpr TextKey MonitorsCommand{kWebSection, "MonitorsCommand", "xrandr --listmonitors"};
}  // namespace setting

struct Monitor {
  std::string name;  // "DP-1"
  int x = 0, y = 0, width = 0, height = 0;
};

// The monitors of "xrandr --listmonitors" output, in its order:
//   Monitors: 2
//    0: +*DP-1 1920/530x1080/300+0+0  DP-1
//    1: +HDMI-1 1280/340x1024/270+1920+0  HDMI-1
// Lines that do not describe a monitor are skipped; nullopt when none does.
std::optional<std::vector<Monitor>> ParseMonitorList(std::string_view text);

// Runs the command (split at blanks, no shell) and parses what it prints;
// nullopt when it cannot be run, fails, or lists nothing.
std::optional<std::vector<Monitor>> ListMonitors(const std::string& command_line);

}  // namespace zeb
