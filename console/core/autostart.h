// Start at log-in: the systemd user unit "zebconsole.service", which starts
// this console with the desktop session (so the kiosk output has the
// session's display), restarts it when it fails and stops it cleanly at
// log-out. Written into the user's systemd folder and enabled through
// "systemctl --user" when that is there. Each step says what it did, for the
// terminal. Blocking; main thread, before the console is built.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zeb {

inline constexpr std::string_view kAutostartUnitName = "zebconsole.service";

struct AutostartRequest {
  std::filesystem::path program;  // the console to start (absolute)
  std::filesystem::path home;     // --home; empty: the default data home
  std::string listen;             // --listen; empty: the setting
};

// Runs a program (looked up on PATH, no shell) and waits: its exit status,
// or -1 when it cannot be started.
using CommandRunner = std::function<int(const std::vector<std::string>& argv)>;
int RunCommandAndWait(const std::vector<std::string>& argv);

struct AutostartReport {
  bool done = false;               // everything asked for happened
  std::vector<std::string> lines;  // what was done or not, one sentence each
};

// $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
std::filesystem::path UserUnitFolder();

// The unit's text for the request; arguments quoted as systemd reads them.
std::string AutostartUnitText(const AutostartRequest& request);

// Writes the unit into folder (made when missing), then reloads and enables
// it. The unit stays written when it cannot be enabled; done is then false.
AutostartReport InstallAutostart(const AutostartRequest& request, const std::filesystem::path& folder,
                                 const CommandRunner& run);

// Disables the unit and removes its file from folder. A missing unit is done.
AutostartReport RemoveAutostart(const std::filesystem::path& folder, const CommandRunner& run);

}  // namespace zeb
