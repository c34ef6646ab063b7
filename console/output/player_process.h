// An outside player program run as a child process and spoken to over its
// standard input and output, one line per message (see docs/bluff-protocol.md).
// Lines the player writes are handed to the loop thread one by one; when its
// output ends, on_closed runs there. Commands are written without waiting, so
// a hung player never blocks the console: a line that does not fit into the
// pipe is refused.
//
// REQUIRES: constructed, used and destroyed on the loop thread. The
// destructor closes the pipe, ends the child and waits for it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/loop/event_loop.h"

namespace zeb {

class PlayerStartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PlayerProcess {
 public:
  using LineHandler = std::function<void(const std::string& line)>;

  // Starts program with args (no shell is involved). Throws PlayerStartError
  // when the program cannot be run.
  PlayerProcess(EventLoop& loop, const std::string& program, const std::vector<std::string>& args,
                LineHandler on_line, std::function<void()> on_closed);
  ~PlayerProcess();
  PlayerProcess(const PlayerProcess&) = delete;
  PlayerProcess& operator=(const PlayerProcess&) = delete;

  // Writes line and a line feed. False when the player has gone or its
  // input is full.
  bool Send(std::string_view line);

  pid_t pid() const { return pid_; }

 private:
  void ReadLines(int fd, std::shared_ptr<bool> alive);

  EventLoop& loop_;
  LineHandler on_line_;
  std::function<void()> on_closed_;
  int fd_ = -1;
  pid_t pid_ = -1;
  std::shared_ptr<bool> alive_;
  std::thread reader_;
};

}  // namespace zeb
