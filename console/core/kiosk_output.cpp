/*
 * Turns a configured command line into the arguments of a kiosk browser, then starts and ends that
 * process. Show passes its inputs through KioskArguments and keeps the new process in pid_, which
 * Close uses to stop it. At most one browser is tracked at a time, and pid_ goes back to -1 once
 * it has ended.
 */
#include "console/core/kiosk_output.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <utility>

#include "console/core/power_off.h"

namespace zeb {
namespace {

void ReplaceAll(std::string& text, std::string_view name, const std::string& value) {
  // The search resumes behind the inserted value, so a value that contains the placeholder cannot
  // loop forever.
  for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
    text.replace(at, name.size(), value);
  }
}

bool NamesMonitor(const std::string& arg) {
  for (std::string_view name : {"{x}", "{y}", "{width}", "{height}"})
    if (arg.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace

bool KioskCommandPlacesWindow(const std::string& command_line) {
  if (command_line == kDefaultKioskKeyword) return true;
  return command_line.find("{x}") != std::string::npos || command_line.find("{y}") != std::string::npos;
}

Monitor ConsoleWindowPlace(const Monitor& monitor) {
  Monitor window = monitor;
  window.width = std::min(kConsoleWindowWidth, monitor.width);
  window.height = std::min(kConsoleWindowHeight, monitor.height);
  // Centres the window: one 1000 wide on a 1920 wide monitor at x 1920 gets 1920 + 960 - 500 =
  // 2380. Vertically it sits 15 higher than centred, but never above the monitor's top edge.
  window.x = monitor.x + monitor.width / 2 - window.width / 2;
  window.y = monitor.y + std::max(0, monitor.height / 2 - window.height / 2 - 15);
  return window;
}

std::vector<std::string> KioskArguments(const std::string& command_line, const std::string& url,
                                        const KioskPlace& place, std::string_view shipped_command) {
  const bool shipped = command_line == kDefaultKioskKeyword;
  // Splitting comes before filling in, so a home path or URL with spaces stays one argument.
  std::vector<std::string> args = SplitCommandLine(shipped ? std::string(shipped_command) : command_line);
  if (shipped && place.as_root) args.insert(args.begin() + 1, "--no-sandbox");
  std::vector<std::string> filled;
  bool placed = false;
  for (std::string& arg : args) {
    if (NamesMonitor(arg)) {
      // Without a monitor the whole argument is dropped, so the browser never sees a literal
      // "{x}".
      if (!place.monitor) continue;
      const Monitor& m = *place.monitor;
      ReplaceAll(arg, "{x}", std::to_string(m.x));
      ReplaceAll(arg, "{y}", std::to_string(m.y));
      ReplaceAll(arg, "{width}", std::to_string(m.width));
      ReplaceAll(arg, "{height}", std::to_string(m.height));
    }
    ReplaceAll(arg, "{home}", place.home.string());
    ReplaceAll(arg, "{page}", place.page);
    if (arg.find("{url}") != std::string::npos) {
      ReplaceAll(arg, "{url}", url);
      placed = true;
    }
    filled.push_back(std::move(arg));
  }
  if (!placed && !filled.empty()) filled.push_back(url);
  return filled;
}

void KioskOutput::Show(const std::string& command_line, const std::string& url, const KioskPlace& place) {
  if (running()) {
    // A browser that was closed by hand has ended: start a new one.
    if (::waitpid(pid_, nullptr, WNOHANG) == 0) return;
    // A result of 0 means the browser still runs and is kept, even if the URL differs.
    pid_ = -1;
  }
  const auto args = KioskArguments(command_line, url, place, shipped_);
  if (args.empty()) return;
  pid_ = SpawnDetached(args);
}

void KioskOutput::Close() {
  if (!running()) return;
  // The browser runs in a process group of its own, with its helpers.
  ::kill(-pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  // Reset only after the wait has reaped the process; a later Show can then start a new browser.
  pid_ = -1;
}

}  // namespace zeb
