/*
 * Starts a player program and exchanges text lines with it over one socket pair that serves as
 * both its input and its output. Commands are written straight from the loop thread, while a
 * reader thread cuts the incoming bytes into lines and posts them to the loop. The shared alive
 * flag is set and read on the loop thread only, so posted work can outlive the object without
 * touching it.
 */
#include "console/output/player_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace zeb {

PlayerProcess::PlayerProcess(EventLoop& loop, const std::string& program, const std::vector<std::string>& args,
                             LineHandler on_line, std::function<void()> on_closed)
    : loop_(loop), on_line_(std::move(on_line)), on_closed_(std::move(on_closed)), alive_(std::make_shared<bool>(true)) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
    throw PlayerStartError(std::string("socketpair: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both ends are close-on-exec, but the copies made by dup2 are not, so the child keeps just its
  // standard input and output.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must let go of the child's end, or the reader would never see the stream end when
  // the player exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw PlayerStartError(program + ": " + std::strerror(rc));
  }
  fd_ = fds[0];
  reader_ = std::thread([this, fd = fd_, alive = alive_] { ReadLines(fd, alive); });
}

PlayerProcess::~PlayerProcess() {
  *alive_ = false;
  // Wakes a reader blocked in recv. The descriptor is closed only after the join, so its number
  // cannot be reused under the reader.
  shutdown(fd_, SHUT_RDWR);
  if (reader_.joinable()) reader_.join();
  close(fd_);
  if (pid_ <= 0) return;
  // A player that closes with its input normally ends by itself; give it a
  // moment, then make sure.
  int status = 0;
  kill(pid_, SIGTERM);
  // Waits up to 50 times 10 ms, about half a second, before the kill.
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid_, &status, WNOHANG) != 0) return;
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

bool PlayerProcess::Send(std::string_view line) {
  std::string text(line);
  text.push_back('\n');
  std::size_t sent = 0;
  while (sent < text.size()) {
    // A departed player yields an error instead of SIGPIPE, and a full buffer returns at once.
    const ssize_t n = send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Reader thread: hands each complete line to the loop; the alive flag is
// read there, so a line arriving after destruction is dropped.
void PlayerProcess::ReadLines(int fd, std::shared_ptr<bool> alive) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    // "one\r\ntw" delivers "one" and keeps "tw" until more bytes arrive.
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      std::string line = pending.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      loop_.post([this, alive, line = std::move(line)] {
        if (*alive && on_line_) on_line_(line);
      });
    }
  }
  loop_.post([this, alive] {
    if (*alive && on_closed_) on_closed_();
  });
}

}  // namespace zeb
