// The crowd: simulated guests for a rehearsal. While it runs it sends one SMS
// every 60000 / per_minute ms of the loop's clock, from one of `guests`
// numbers of the range set aside for drama (+44 7700 900xxx), with a text
// drawn from the crowd's texts and filled from the night as it stands: the
// current vote's letters, the active keyword tags, the groups. Each SMS takes
// the path of the test phone (the sender given here), so the crowd works
// only where the test phone does, on the virtual modem; it stops by itself
// when that is no longer the modem in use. Changes are told under "crowd".
//
// REQUIRES: loop thread; ctx, random and the callbacks outlive it.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/loop/timer.h"
#include "common/random/random_source.h"
#include "console/core/console_context.h"
#include "console/crowd/crowd_texts.h"

namespace zeb {

// The request cannot be served; what() is meant for the operator.
class CrowdError : public std::runtime_error {
 public:
  CrowdError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }  // 400 bad input, 409 not now

 private:
  int status_;
};

// What the crowd's placeholders are filled from, read at every SMS.
struct CrowdTopics {
  std::vector<char> vote_letters;   // the letters of the vote on the panel
  std::vector<std::string> tags;    // ActiveTags
  std::string join_keyword;         // JoinGroup
  std::vector<std::string> groups;  // the groups' names
};

struct CrowdHooks {
  std::function<bool()> available;                                      // the test phone works now
  std::function<void(const std::string&, const std::string&)> send_sms;  // number, text; may throw
  std::function<CrowdTopics()> topics;
};

class Crowd {
 public:
  static constexpr int kMaxGuests = 900;
  static constexpr int kMaxPerMinute = 600;

  Crowd(ConsoleContext& ctx, RandomSource& random, CrowdHooks hooks, std::filesystem::path texts_file);
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // Reads the texts afresh and starts (a running crowd takes the new
  // numbers). Throws CrowdError: 400 for numbers out of range or a file
  // without texts, 409 off the virtual modem.
  void Start(int guests, int per_minute);
  void Stop();

  bool running() const { return timer_.enabled(); }
  int guests() const { return guests_; }
  int per_minute() const { return per_minute_; }
  int sent() const { return sent_; }  // SMS sent since the last Start
  // Why the crowd stopped by itself; empty when it did not.
  const std::string& stopped_because() const { return stopped_because_; }

  // The text for one SMS, its placeholders filled; empty when none of the
  // texts can be filled now. Public for tests.
  std::string DrawText(const CrowdTopics& topics);
  // The number of guest i (0-based, below kMaxGuests).
  static std::string GuestNumber(int i);

 private:
  void Tick();
  void Changed();

  ConsoleContext& ctx_;
  RandomSource& random_;
  CrowdHooks hooks_;
  std::filesystem::path texts_file_;
  CrowdTexts texts_;
  Timer timer_;
  int guests_ = 20;
  int per_minute_ = 30;
  int sent_ = 0;
  std::string stopped_because_;
};

}  // namespace zeb
