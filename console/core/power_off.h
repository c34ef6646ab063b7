// Switching the venue PC off when the console closes in install mode. The
// program runs a command the installer configures ("SETUP" PowerOffCommand,
// default "systemctl poweroff"); tests pass a recording fake, so no test
// ever switches a machine off.
//
// REQUIRES: loop thread.
#pragma once

#include <string>
#include <vector>

#include "common/settings/setting_keys.h"

namespace zeb {

namespace setting {
inline constexpr TextKey PowerOffCommand{kSetupSection, "PowerOffCommand", "systemctl poweroff"};
}  // namespace setting

class PowerOff {
 public:
  virtual ~PowerOff() = default;
  // Starts switching the computer off; does not wait for it. Throws
  // std::runtime_error when the command cannot be started.
  virtual void PowerOffComputer() = 0;
};

// Runs a command line split at blanks, without a shell, and does not wait.
class CommandPowerOff final : public PowerOff {
 public:
  explicit CommandPowerOff(std::string command_line) : command_line_(std::move(command_line)) {}
  void PowerOffComputer() override;

 private:
  std::string command_line_;
};

// Splits a command line at blanks (no quoting: the command is the
// installer's, not outside input). Empty parts are dropped.
std::vector<std::string> SplitCommandLine(const std::string& command_line);

// Starts argv[0] (looked up on PATH) with argv, detached; returns its pid.
// Throws std::runtime_error when it cannot be started.
int SpawnDetached(const std::vector<std::string>& argv);

}  // namespace zeb
