// Password checks off the loop thread, with a lock-out per client address.
//
// Comparing a typed password with a stored hash takes about 100 ms, which
// on the loop would stall every page for as long. check() runs the
// comparison on a worker thread of its own; the worker touches nothing but
// what the check carries (copies made on the loop) and hands the verdict
// back through the loop's post(). At most kMaxRunning checks run at once
// (each takes tens of MiB); up to kMaxWaiting more wait for their turn, and
// beyond that a check is refused as busy.
//
// kAttempts wrong passwords in a row from one address lock that address out
// for kLockout. Checks still under way count as tries, so a burst of guesses
// sent at once cannot outrun the count. Other addresses are not affected:
// a guessing tablet does not lock out the venue PC's own browser.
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
  kLockedOut,  // too many wrong ones from this address; not checked
  kBusy,       // too many checks waiting; not checked
  kFailed,     // the check itself failed (it threw)
};

class PasswordChecks {
 public:
  static constexpr int kAttempts = 5;
  static constexpr Millis kLockout{30000};
  static constexpr std::size_t kMaxRunning = 2;
  static constexpr std::size_t kMaxWaiting = 32;

  explicit PasswordChecks(EventLoop& loop);
  ~PasswordChecks();
  PasswordChecks(const PasswordChecks&) = delete;
  PasswordChecks& operator=(const PasswordChecks&) = delete;

  // A try from address: done gets the verdict on the loop thread, later,
  // or at once when the password was not checked (kLockedOut, kBusy). done
  // does not run once this object has gone.
  void check(const std::string& address, PasswordCheck check, std::function<void(PasswordVerdict)> done);

  // Checks running or waiting now.
  std::size_t pending() const { return running_.size() + waiting_.size(); }

 private:
  struct Tries {
    int failures = 0;   // wrong in a row
    int in_flight = 0;  // checks under way
    SteadyTime locked_until{};
  };
  struct Job {
    std::string address;
    PasswordCheck check;
    std::function<void(PasswordVerdict)> done;
  };
  struct Running {
    Job job;
    std::thread thread;
  };

  void start(Job job);
  void finished(std::uint64_t id, PasswordVerdict verdict);
  void forget_idle_addresses();

  EventLoop& loop_;
  std::shared_ptr<bool> alive_;
  std::map<std::string, Tries> tries_;
  std::deque<Job> waiting_;
  std::map<std::uint64_t, Running> running_;
  std::uint64_t next_id_ = 1;
};

// The answer to a try that was not accepted: wrong_password for kRefused;
// 429, 503 or 500 with a text for the others.
Response NotAcceptedAnswer(PasswordVerdict verdict, Response wrong_password);

}  // namespace zeb
