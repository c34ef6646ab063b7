// Where the time goes for each SMS, for the GSM log: from the moment the
// console learned of it (a new-message notice, or the start of the poll
// that found it) to its hand-over by the poller (read), its row in Messages
// (stored) and the first render that shows it (on screen). Measured on the
// steady clock of the machine: figures for the log, not timers.
//
// REQUIRES: loop thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/core/displayed_messages.h"

namespace zeb {

class MessageTiming {
 public:
  using Clock = std::chrono::steady_clock;

  // A notice came; the next poll's messages are timed from the first one.
  void NoticeSeen(Clock::time_point at = Clock::now());
  // A poll starts: its messages are timed from the notice that asked for
  // it, or from now.
  void PollStarted(Clock::time_point at = Clock::now());
  // The poller handed a message over.
  void Read(Clock::time_point at = Clock::now());
  // The intake is done with it: row_id is its new row in Messages (none for
  // a vote, a command, a repeat). Returns the log line.
  std::string Stored(std::optional<std::int64_t> row_id, Clock::time_point at = Clock::now());
  // After a render: a line for each stored message now on screen for the
  // first time.
  std::vector<std::string> Rendered(const DisplayedMessages& displayed, int count,
                                    Clock::time_point at = Clock::now());

 private:
  struct Awaiting {
    std::int64_t row_id;
    Clock::time_point since;
    bool after_notice;
  };
  static constexpr std::size_t kMaxAwaiting = 200;  // the rest were never shown

  std::optional<Clock::time_point> notice_at_;
  Clock::time_point since_{};
  bool after_notice_ = false;
  Clock::time_point read_at_{};
  std::deque<Awaiting> awaiting_;
};

}  // namespace zeb
