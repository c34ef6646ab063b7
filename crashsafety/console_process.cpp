/*
 * Runs the console as a child process through posix_spawn and ends it with signals. pid_ holds the
 * one child, so an earlier child has to be ended before Start is called again. Running and End
 * collect the child with waitpid and reset pid_ to -1, after which Kill, Stop and the destructor
 * do nothing.
 */
#include "crashsafety/console_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "common/net/testing/free_port.h"

extern char** environ;

namespace zeb::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

}  // namespace

ConsoleProcess::ConsoleProcess(std::filesystem::path home, std::filesystem::path log,
                               std::vector<std::string> extra_env)
    : home_(std::move(home)), log_(std::move(log)), extra_env_(std::move(extra_env)) {}

ConsoleProcess::~ConsoleProcess() { Kill(); }

void ConsoleProcess::Start() {
  const std::vector<std::string> args = {ZEB_CONSOLE_PROGRAM, "--home", home_.string(), "--listen",
                                         "127.0.0.1:" + std::to_string(FreeLoopbackPort()), "--demo"};
  // O_APPEND keeps the output of earlier starts. O_CLOEXEC closes this descriptor in the child,
  // which keeps only the copies on 1 and 2.
  const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, out, 2);
  std::vector<char*> argv;
  // These pointers borrow from args, which must therefore outlive the spawn call.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  for (const auto& e : extra_env_) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  const int rc = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
}

void ConsoleProcess::Kill() { End(SIGKILL); }

void ConsoleProcess::Stop() { End(SIGTERM); }

bool ConsoleProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // 0 means the child has not changed state. Otherwise it has been collected here and its pid must
  // not be used again.
  if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

void ConsoleProcess::End(int signal) {
  if (pid_ <= 0) return;
  ::kill(pid_, signal);
  const auto deadline = Clock::now() + 20s;
  int status = 0;
  // Polls every 10 ms so that the wait can be bounded. After 20 s the child gets SIGKILL and a
  // blocking wait, so it is gone before the caller starts another on the same home.
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  pid_ = -1;
}

std::string ConsoleProcess::LogTail() const {
  std::ifstream in(log_);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  // A log of 10000 bytes gives the part from offset 6000. A log that cannot be opened gives an
  // empty string.
  return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

}  // namespace zeb::testing
