/*
 * Forks and execs the console on a loopback port with its output sent to a log, polls its health
 * page until it serves, and on destruction terminates and reaps it.
 */
#include "console_program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "console/server/testing/keep_alive_client.h"

#ifndef ZEB_CONSOLE_PROGRAM
#define ZEB_CONSOLE_PROGRAM "zebconsole"
#endif
#ifndef ZEB_SOURCE_DIR
#define ZEB_SOURCE_DIR "."
#endif

namespace zeb::bench {

std::filesystem::path BuiltPages() { return std::filesystem::path(ZEB_SOURCE_DIR) / "web" / "dist"; }


ConsoleProgram::ConsoleProgram(const std::filesystem::path& home, const std::filesystem::path& web, int port)
    : port_(port) {
  // Appended to the whole path, so a home of /tmp/x/home logs to /tmp/x/home.log, beside the
  // folder and not in it.
  const std::string log = home.string() + ".log";
  const std::string listen = "127.0.0.1:" + std::to_string(port);
  pid_ = ::fork();
  if (pid_ == 0) {
    std::freopen(log.c_str(), "w", stdout);
    std::freopen(log.c_str(), "a", stderr);
    ::execl(ZEB_CONSOLE_PROGRAM, ZEB_CONSOLE_PROGRAM, "--home", home.c_str(), "--demo", "--listen", listen.c_str(),
            "--web", web.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails; without it the child would return from the constructor and
    // run the benchmark a second time.
    std::_Exit(127);
  }
}

ConsoleProgram::~ConsoleProgram() {
  // A failed fork leaves -1 here, and kill(-1) would signal every process this user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

bool ConsoleProgram::Answers() const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end) {
    // A refused connection throws and counts as one more failed try, as does a status other than
    // 200.
    try {
      testing::KeepAliveClient probe(static_cast<std::uint16_t>(port_));
      if (probe.get("/api/health").status == 200) return true;
    } catch (const std::exception&) {
      // not listening yet
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace zeb::bench
