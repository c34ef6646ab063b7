// Asks a running console to close before an update is installed, and waits
// until it has. The console is found through its close token file
// (common/console_link/close_token.h) and asked over its loopback address;
// the close it runs is the plain one, never the install-mode power-off.
// Blocking; any thread.
#pragma once

#include <chrono>
#include <string>

#include "common/settings/paths.h"

namespace zeb {

inline constexpr std::string_view kUpdaterClosePath = "/api/updater/close";

struct ConsoleCloseOptions {
  std::chrono::milliseconds request_timeout = std::chrono::seconds(5);
  // How long the console may take to close.
  std::chrono::milliseconds wait_timeout = std::chrono::seconds(30);
  std::chrono::milliseconds poll_interval = std::chrono::milliseconds(100);
};

struct ConsoleCloseResult {
  enum class State {
    kNotRunning,  // no console to close (none, or one that left a stale file)
    kClosed,      // it was running and has closed
    kFailed,      // it is running and did not close: see error
  };
  State state = State::kNotRunning;
  std::string error;
};

ConsoleCloseResult CloseRunningConsole(const DataHome& home, const ConsoleCloseOptions& options = {});

}  // namespace zeb
