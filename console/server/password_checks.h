// Password checks off the loop thread, with a lock-out per client address
// and a budget shared by every address but the PC's.
//
// Comparing a typed password with a stored hash takes about 100 ms, which
// on the loop would stall every page for as long. check() runs the
// comparison on a worker thread of its own; the worker touches nothing but
// what the check carries (copies made on the loop) and hands the verdict
// back through the loop's post(). At most kMaxRunning checks run at once
// (each takes tens of MiB); the PC's wait first, then up to kMaxWaiting of
// other addresses, and beyond that a check from another address is refused
// as busy. The PC's own checks are never refused as busy.
//
// kAttempts wrong passwords in a row from one address lock that address out
// for kLockout. Checks still under way count as tries, so a burst of guesses
// sent at once cannot outrun the count.
//
// Guessing from many addresses at once is held by a budget per prompt
// ("login", "ManagersPanel", ...) shared by every address but the PC's:
// after kFreeFailures wrong tries from them, one try at a time is checked,
// each after a pause that doubles from kFirstPause up to kLongestPause, and
// the rest are locked out. kQuietSpell without a wrong try from them fills
// the budget again. The PC itself is never held by it, and on_guessing
// tells the operator when the pauses begin.
//
// REQUIRES: constructed, used and destroyed on the loop thread, which
// outlives it. The destructor waits for the checks still running.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "common/loop/event_loop.h"
#include "console/server/response.h"

namespace zeb {

// Runs on a worker thread: true when the typed password is accepted. It
// reads only what it holds by value.
using PasswordCheck = std::function<bool()>;

enum class PasswordVerdict {
  kAccepted,
  kRefused,    // a wrong password
  kLockedOut,  // too many wrong ones from this address, or from the network; not checked
  kBusy,       // too many checks waiting; not checked
  kFailed,     // the check itself failed (it threw)
};

// Who typed a password, at which prompt.
struct PasswordTry {
  std::string address;
  bool this_pc = false;  // the venue PC itself (Request::from_this_pc)
  std::string prompt;    // "login", "ManagersPanel", "SystemPanel", "SlideShowLock"
};

// Wrong passwords from the network at one prompt, when the pauses begin.
struct GuessingReport {
  std::string prompt;
  int failures = 0;
  std::size_t addresses = 0;
};

class PasswordChecks {
 public:
  static constexpr int kAttempts = 5;
  static constexpr Millis kLockout{30000};
  static constexpr std::size_t kMaxRunning = 2;
  static constexpr std::size_t kMaxWaiting = 32;
  static constexpr int kFreeFailures = 10;
  static constexpr Millis kFirstPause{2000};
  static constexpr Millis kLongestPause{60000};
  static constexpr Millis kQuietSpell{300000};

  explicit PasswordChecks(EventLoop& loop);
  ~PasswordChecks();
  PasswordChecks(const PasswordChecks&) = delete;
  PasswordChecks& operator=(const PasswordChecks&) = delete;

  // A try: done gets the verdict on the loop thread, later, or at once when
  // the password was not checked (kLockedOut, kBusy). done does not run once
  // this object has gone.
  void check(const PasswordTry& who, PasswordCheck check, std::function<void(PasswordVerdict)> done);

  // Checks running or waiting now.
  std::size_t pending() const { return running_.size() + waiting_pc_.size() + waiting_others_.size(); }

  // Told, on the loop thread, when guessing from the network begins to be
  // paused at a prompt (once until the budget fills again).
  std::function<void(const GuessingReport&)> on_guessing;

 private:
  struct Tries {
    int failures = 0;   // wrong in a row
    int in_flight = 0;  // checks under way
    SteadyTime locked_until{};
  };
  // A prompt's budget for every address but the PC's.
  struct Budget {
    int failures = 0;
    int in_flight = 0;
    SteadyTime last_failure{};
    SteadyTime next_allowed{};
    std::set<std::string> addresses;  // who guessed, up to kMaxAddresses
  };
  struct Job {
    PasswordTry who;
    PasswordCheck check;
    std::function<void(PasswordVerdict)> done;
  };
  struct Running {
    Job job;
    std::thread thread;
  };

  // Whether the budget lets one more try from the network be checked now.
  bool budget_allows(Budget& budget, SteadyTime now);
  void count_in_budget(const Job& job, PasswordVerdict verdict);
  void start(Job job);
  void start_waiting();
  void finished(std::uint64_t id, PasswordVerdict verdict);
  void forget_idle_addresses();

  EventLoop& loop_;
  std::shared_ptr<bool> alive_;
  std::map<std::string, Tries> tries_;
  std::map<std::string, Budget> budgets_;
  std::deque<Job> waiting_pc_;
  std::deque<Job> waiting_others_;
  std::map<std::uint64_t, Running> running_;
  std::uint64_t next_id_ = 1;
};

// The answer to a try that was not accepted: wrong_password for kRefused;
// 429, 503 or 500 with a text for the others.
Response NotAcceptedAnswer(PasswordVerdict verdict, Response wrong_password);

}  // namespace zeb
