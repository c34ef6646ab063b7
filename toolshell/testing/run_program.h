// Runs a program of the build for a command-line test and collects what it
// wrote, its exit status, bounded by a time limit (the program is killed
// past it, so a test never hangs).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace zeb::testing {

struct ProgramRun {
  int exit_code = -1;  // -1 when it did not exit by itself in time
  std::string out, err;
};

ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                      std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace zeb::testing
