// What an idle demo console costs: the real program (zebconsole --demo on a
// fresh data home, the virtual modem polled every 15 s, the rotation and the
// output ticks running, no page open) measured from outside over a window
// after its start-up: CPU time as a share of one core, and its resident
// memory. The aim is under 0.2 % of a core.
//
//   idle_bench [seconds=60]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench_console.h"
#include "common/net/testing/free_port.h"
#include "console_program.h"

namespace {

namespace fs = std::filesystem;
constexpr double kAimPercent = 0.2;

// User and system CPU time of a process so far, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command name, which may hold spaces.
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) stime = std::atol(field.c_str());
  }
  return utime + stime;
}

double ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  if (seconds < 1) {
    std::fprintf(stderr, "usage: idle_bench [seconds]\n");
    return 2;
  }
  const fs::path root = fs::temp_directory_path() / ("zeb-idle-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  zeb::bench::SeedBenchHome(root / "home", /*event_log=*/false);
  int status = 1;
  {
    zeb::bench::ConsoleProgram program(root / "home", zeb::bench::BuiltPages(), zeb::testing::FreeLoopbackPort());
    if (!program.Answers()) {
      std::fprintf(stderr, "idle_bench: the console did not answer (see %s.log)\n", (root / "home").c_str());
      return 1;
    }
    // Past the start-up's first output tick and first poll.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const long before = CpuTicks(program.pid());
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long ticks = CpuTicks(program.pid()) - before;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double percent = 100.0 * static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / wall;
    std::printf("idle demo console over %.0f s: %.3f %% of a core (%ld ticks), %.1f MB resident\n", wall, percent,
                ticks, ResidentMegabytes(program.pid()));
    std::printf("aim under %.1f %%: %.2fx of the aim\n", kAimPercent, percent / kAimPercent);
    status = percent < kAimPercent ? 0 : 1;
  }
  fs::remove_all(root);
  return status;
}
