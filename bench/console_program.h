// The console program itself (zebconsole --demo, as built beside the
// benchmarks) started on a data home for a benchmark that measures it from
// outside: its web server, its idle cost. Stopped (SIGTERM) when the object
// goes. For one benchmark thread.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace zeb::bench {

// web/dist of the source tree: the pages as scripts/build builds them.
std::filesystem::path BuiltPages();

class ConsoleProgram {
 public:
  // Its output goes to "<home>.log".
  ConsoleProgram(const std::filesystem::path& home, const std::filesystem::path& web, int port);
  ~ConsoleProgram();
  ConsoleProgram(const ConsoleProgram&) = delete;
  ConsoleProgram& operator=(const ConsoleProgram&) = delete;

  // Waits (up to a minute) until GET /api/health answers on a new connection.
  bool Answers() const;
  pid_t pid() const { return pid_; }

 private:
  int port_;
  pid_t pid_;
};

}  // namespace zeb::bench
