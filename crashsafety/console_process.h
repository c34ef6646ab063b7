// The real zebconsole program on one data home, started and killed by a
// crash test: its output is appended to one log file, its web console on a
// free loopback port. `extra_env` ("NAME=value") is added to the program's
// environment. Test code only; one thread.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zeb::testing {

class ConsoleProcess {
 public:
  ConsoleProcess(std::filesystem::path home, std::filesystem::path log, std::vector<std::string> extra_env = {});
  ~ConsoleProcess();
  ConsoleProcess(const ConsoleProcess&) = delete;
  ConsoleProcess& operator=(const ConsoleProcess&) = delete;

  void Start();
  // SIGKILL: nothing of the program's own runs.
  void Kill();
  // SIGTERM: the console closes as on "Exit"; SIGKILL after a while.
  void Stop();
  bool Running();

  // The last few thousand characters of the log, for a failure's message.
  std::string LogTail() const;

 private:
  void End(int signal);

  std::filesystem::path home_, log_;
  std::vector<std::string> extra_env_;
  pid_t pid_ = -1;
};

}  // namespace zeb::testing
