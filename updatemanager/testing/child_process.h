// Runs the suite's programs in tests: a command with its standard input given
// and its output collected, ended after a bounded time; or a program left
// running in the background. Test code only.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

// Starts programs with posix_spawn and waits for them with a time limit. RunProgram connects three
// pipes to the child, writes the input, collects both outputs with poll until they end, and then
// reaps the child; one deadline covers the collecting and the waiting. For a program left running,
// SpawnProgram and WaitForProgram can be used on their own, with descriptors the caller provides.
extern char** environ;

namespace zeb::testing {

struct ProgramRun {
  // Also -1 when a signal ended the program before the time-out.
  int exit_code = -1;  // -1: killed after the time-out
  std::string out, err;
};

// args[0] is used as a path and not searched for in PATH, so args must not be empty. The caller
// keeps its descriptors and has to wait for the returned pid.
inline pid_t SpawnProgram(const std::vector<std::string>& args, int in_fd, int out_fd, int err_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not inherit close-on-exec, so 0, 1 and 2 stay open in the child
  // while the pipes' originals close at exec.
  posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  return pid;
}

// Waits for pid at most timeout; kills it after that. The exit code, or -1.
inline int WaitForProgram(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs; it is asked again every 20 ms.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      // The killed child has been reaped by the second waitpid, so no zombie is left behind.
      return -1;
    }
    ::usleep(20000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& input = "",
                             std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  int in[2], out[2], err[2];
  // Without O_CLOEXEC the child would also hold the write end of its own input and never see that
  // input end.
  if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC))
    throw std::runtime_error("pipe failed");
  // The parent closes its copies of the child's ends next; with a write end still open here,
  // reading the outputs would never reach their end.
  const pid_t pid = SpawnProgram(args, in[0], out[1], err[1]);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (!input.empty()) (void)!::write(in[1], input.data(), input.size());
  ::close(in[1]);
  ProgramRun run;
  pollfd fds[2] = {{.fd = out[0], .events = POLLIN}, {.fd = err[0], .events = POLLIN}};
  std::string* sinks[2] = {&run.out, &run.err};
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The remaining time is worked out anew on each pass, so a program that keeps writing cannot
    // extend the limit.
    if (left.count() <= 0 || ::poll(fds, 2, static_cast<int>(left.count())) <= 0) break;
    for (int i = 0; i < 2; ++i) {
      // POLLHUP counts as readable: data left in the pipe is read first, and only then does read
      // return 0.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll ignores negative descriptors, so the other output can go on alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& p : fds)
    if (p.fd >= 0) ::close(p.fd);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // At least 100 ms, even when the deadline has passed: with -5 ms left, a program that has just
  // closed its outputs still gets time to exit before it is killed.
  run.exit_code = WaitForProgram(pid, std::max(left, std::chrono::milliseconds(100)));
  return run;
}

}  // namespace zeb::testing
