/*
 * Turns the events in a message's life into log lines that say how many milliseconds each took,
 * counted from one starting point per poll. The first notice or, without one, the poll's start
 * sets that point, each hand-over overwrites the single read time, and storing a message with a
 * row queues it until a render shows its id. Calls therefore have to come as poll start, then read
 * and store for each message in turn.
 */
#include "console/gsm/message_timing.h"

#include <algorithm>

namespace zeb {
namespace {

std::string MillisText(MessageTiming::Clock::duration d) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " ms";
}

const char* SinceWhat(bool after_notice) { return after_notice ? " after the notice" : " after the poll began"; }

}  // namespace

void MessageTiming::NoticeSeen(Clock::time_point at) {
  if (!notice_at_) notice_at_ = at;
}

void MessageTiming::PollStarted(Clock::time_point at) {
  after_notice_ = notice_at_.has_value();
  since_ = notice_at_.value_or(at);
  // Used up here, so a notice that arrives during this poll counts for the next one.
  notice_at_.reset();
}

void MessageTiming::Read(Clock::time_point at) { read_at_ = at; }

std::string MessageTiming::Stored(std::optional<std::int64_t> row_id, Clock::time_point at) {
  std::string line = "Message timing - read " + MillisText(read_at_ - since_) + ", stored " + MillisText(at - since_) +
                     SinceWhat(after_notice_);
  if (!row_id) return line + " (no screen message)";
  awaiting_.push_back({*row_id, since_, after_notice_});
  if (awaiting_.size() > kMaxAwaiting) awaiting_.pop_front();
  return line + " (id " + std::to_string(*row_id) + ")";
}

std::vector<std::string> MessageTiming::Rendered(const DisplayedMessages& displayed, int count,
                                                 Clock::time_point at) {
  std::vector<std::string> lines;
  if (awaiting_.empty()) return lines;
  for (int k = 1; k <= std::min(count, DisplayedMessages::kCapacity); ++k) {
    const std::string& id = displayed.entry(k).id;
    auto shown = std::find_if(awaiting_.begin(), awaiting_.end(),
                              [&](const Awaiting& a) { return std::to_string(a.row_id) == id; });
    if (shown == awaiting_.end()) continue;
    lines.push_back("Message timing - id " + id + " on screen " + MillisText(at - shown->since) +
                    SinceWhat(shown->after_notice));
    // Erased only after the line was built from it; later renders of the same id then add nothing.
    awaiting_.erase(shown);
  }
  return lines;
}

}  // namespace zeb
