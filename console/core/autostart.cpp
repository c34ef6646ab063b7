/*
 * Builds the text of a systemd user unit, writes or removes its file, and has systemctl enable or
 * disable it. InstallAutostart puts the file in place first, then reloads and enables;
 * RemoveAutostart disables first, then deletes. Both reach systemctl only through the runner they
 * are given, whose signature RunCommandAndWait fits, and both set done only just before a
 * successful return.
 */
#include "console/core/autostart.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <system_error>

#include "common/files/file_io.h"

// Handed to the child, so that systemctl --user finds the session's user manager through its
// variables.
extern char** environ;

namespace zeb {
namespace {

namespace fs = std::filesystem;

// One argument of ExecStart: double-quoted, with "%" (a specifier) and "$"
// (a variable) kept as they are.
std::string QuoteForUnit(const std::string& arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    // Club "Z" 100% becomes "Club \"Z\" 100%%", the outer quotes keeping its spaces within one
    // argument.
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '%') {
      quoted += "%%";
    } else if (c == '$') {
      quoted += "$$";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// A std::string, because the code below joins it with + and puts it in argument lists.
const std::string kUnit(kAutostartUnitName);

}  // namespace

int RunCommandAndWait(const std::vector<std::string>& argv) {
  // posix_spawnp takes pointers to non-const characters, so they point into this copy, which must
  // not change while they are in use. argv must hold at least the program's name.
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) < 0) return -1;
  // A child ended by a signal has no exit status and also counts as -1.
  if (!WIFEXITED(status)) return -1;
  // posix_spawnp reports a program it could not find through the child.
  return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

fs::path UserUnitFolder() {
  // Only an absolute path is taken; a relative or empty value falls through to HOME.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
    return fs::path(config) / "systemd" / "user";
  }
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".config" / "systemd" / "user";
}

std::string AutostartUnitText(const AutostartRequest& request) {
  std::string exec = QuoteForUnit(request.program.string());
  // A relative home is resolved against the folder this runs in now, since systemd need not start
  // the service there.
  if (!request.home.empty()) exec += " \"--home\" " + QuoteForUnit(fs::absolute(request.home).string());
  if (!request.listen.empty()) exec += " \"--listen\" " + QuoteForUnit(request.listen);
  return "# Written by \"zebconsole --install-autostart\"; \"zebconsole --remove-autostart\" removes it.\n"
         "[Unit]\n"
         "Description=ZEB Variro console\n"
         "Documentation=man:zebconsole(1)\n"
         "PartOf=graphical-session.target\n"
         "After=graphical-session.target\n"
         "\n"
         "[Service]\n"
         "ExecStart=" + exec + "\n"
         // SIGTERM at log-out closes the console as a signal does: never
         // with install mode's power-off.
         "Restart=on-failure\n"
         "RestartSec=5\n"
         // A bad command line or an unusable home does not mend itself.
         "RestartPreventExitStatus=2 3\n"
         "TimeoutStopSec=30\n"
         "\n"
         "[Install]\n"
         "WantedBy=graphical-session.target\n";
}

AutostartReport InstallAutostart(const AutostartRequest& request, const fs::path& folder, const CommandRunner& run) {
  AutostartReport report;
  const fs::path unit = folder / kUnit;
  try {
    fs::create_directories(folder);
    ReplaceFileAtomically(unit, AutostartUnitText(request));
  } catch (const std::exception& e) {
    report.lines.push_back("The autostart unit could not be written: " + std::string(e.what()));
    return report;
  }
  report.lines.push_back("Wrote " + unit.string());
  // Only -1 ends the installation here; a reload that answers 1, say, is still followed by enable.
  const int reloaded = run({"systemctl", "--user", "daemon-reload"});
  if (reloaded == -1) {
    report.lines.push_back("systemctl is not available here: the unit is written but not enabled; where systemd "
                           "runs, enable it with: systemctl --user enable " + kUnit);
    return report;
  }
  // Enabling works without a running user manager (it only makes a link);
  // the reload matters only to one that runs now.
  const int enabled = run({"systemctl", "--user", "enable", kUnit});
  if (enabled != 0) {
    report.lines.push_back("systemctl --user could not enable the unit (is a user session running?); it is written: "
                           "enable it from the desktop session with: systemctl --user enable " + kUnit);
    return report;
  }
  report.lines.push_back("Enabled " + kUnit + ": the console starts with your next desktop session "
                         "(now: systemctl --user start zebconsole)");
  report.done = true;
  return report;
}

AutostartReport RemoveAutostart(const fs::path& folder, const CommandRunner& run) {
  AutostartReport report;
  const fs::path unit = folder / kUnit;
  std::error_code ec;
  // symlink_status does not follow a link, so a link whose target is gone still counts as a unit
  // to remove.
  if (!fs::exists(fs::symlink_status(unit, ec))) {
    report.lines.push_back("No autostart unit at " + unit.string() + ": nothing to remove");
    report.done = true;
    return report;
  }
  // A failed disable is reported but does not keep the file from being removed, and done can still
  // become true.
  const int disabled = run({"systemctl", "--user", "disable", kUnit});
  if (disabled == 0) {
    report.lines.push_back("Disabled " + kUnit);
  } else {
    report.lines.push_back(std::string(disabled == -1 ? "systemctl is not available here" : "systemctl --user could not disable the unit") +
                           ": only its file is removed");
  }
  if (!fs::remove(unit, ec) || ec) {
    report.lines.push_back("The autostart unit could not be removed: " + unit.string() + ": " + ec.message());
    return report;
  }
  report.lines.push_back("Removed " + unit.string());
  // Lets a running user manager drop the deleted unit; the result does not change the report.
  if (disabled != -1) run({"systemctl", "--user", "daemon-reload"});
  report.done = true;
  return report;
}

}  // namespace zeb
