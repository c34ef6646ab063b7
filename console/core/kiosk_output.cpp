#include "console/core/kiosk_output.h"

#include <signal.h>
#include <sys/wait.h>

#include "console/core/power_off.h"

namespace zeb {

std::vector<std::string> KioskArguments(const std::string& command_line, const std::string& url) {
  std::vector<std::string> args = SplitCommandLine(command_line);
  bool placed = false;
  for (auto& arg : args) {
    for (auto at = arg.find("{url}"); at != std::string::npos; at = arg.find("{url}", at + url.size())) {
      arg.replace(at, 5, url);
      placed = true;
    }
  }
  if (!placed && !args.empty()) args.push_back(url);
  return args;
}

void KioskOutput::Show(const std::string& command_line, const std::string& url) {
  if (running()) {
    // A browser that was closed by hand has ended: start a new one.
    if (::waitpid(pid_, nullptr, WNOHANG) == 0) return;
    pid_ = -1;
  }
  const auto args = KioskArguments(command_line, url);
  if (args.empty()) return;
  pid_ = SpawnDetached(args);
}

void KioskOutput::Close() {
  if (!running()) return;
  // The browser runs in a process group of its own, with its helpers.
  ::kill(-pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace zeb
