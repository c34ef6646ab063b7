/*
 * Starts a program with its standard output and standard error each on a pipe, then reads both in
 * one poll loop until both are at their end or the time limit has passed. Reading them together
 * matters: a program blocked on one full pipe would never finish while the other was being waited
 * for.
 */
#include "toolshell/testing/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace zeb::testing {
namespace {

void ReadInto(int fd, std::string& into, bool& open) {
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  // 0 is the end of the pipe and a negative count a failed read; both stop the reading of this
  // stream.
  if (n > 0) {
    into.append(buffer, static_cast<std::size_t>(n));
  } else {
    open = false;
  }
}

}  // namespace

ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                      std::chrono::milliseconds limit) {
  int out_pipe[2], err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  // The child has no use for the read ends; they stay with the parent.
  posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
  posix_spawn_file_actions_addclose(&actions, err_pipe[0]);
  std::vector<std::string> all{binary};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of all, so all must not change until the spawn is done.
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + binary);

  ProgramRun run;
  bool out_open = true, err_open = true;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool killed = false;
  while (out_open || err_open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      // Leaves exit_code at -1 while the output read so far is kept.
      killed = true;
      break;
    }
    // poll skips an entry whose descriptor is negative, so a stream that has ended no longer wakes
    // the loop.
    pollfd fds[2] = {{out_open ? out_pipe[0] : -1, POLLIN, 0}, {err_open ? err_pipe[0] : -1, POLLIN, 0}};
    // A timeout or an interrupted wait goes back to the deadline check above.
    if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    // Tests for any event, not just POLLIN, because a closed pipe may report only a hang-up.
    if (fds[0].revents != 0) ReadInto(out_pipe[0], run.out, out_open);
    if (fds[1].revents != 0) ReadInto(err_pipe[0], run.err, err_open);
  }
  ::close(out_pipe[0]);
  ::close(err_pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program ended by a signal has no exit status, so it too keeps -1.
  if (!killed && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

}  // namespace zeb::testing
