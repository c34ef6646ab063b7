// The output screen in a kiosk browser: when the installer has configured a
// command ("WEB" KioskCommand, e.g. "chromium --kiosk --window-position=1920,0
// {url}"), start-up runs it with the output page's address so the screen
// comes up on the output monitor, and close ends it. "{url}" in the command
// is replaced by the address; without it the address is added at the end.
// The command is split at blanks and run without a shell.
//
// REQUIRES: loop thread.
#pragma once

#include <string>
#include <vector>

namespace zeb {

// The command's arguments with the address put in.
std::vector<std::string> KioskArguments(const std::string& command_line, const std::string& url);

class KioskOutput {
 public:
  KioskOutput() = default;
  ~KioskOutput() { Close(); }
  KioskOutput(const KioskOutput&) = delete;
  KioskOutput& operator=(const KioskOutput&) = delete;

  // Starts the browser unless the command is empty or one is running.
  // Throws std::runtime_error when it cannot be started.
  void Show(const std::string& command_line, const std::string& url);
  // Ends the browser (and what it started) when one is running.
  void Close();
  bool running() const { return pid_ > 0; }
  int pid() const { return pid_; }

 private:
  int pid_ = -1;
};

}  // namespace zeb
