/*
 * Tests the lock-out and the queue limit with real worker threads and a loop whose clock moves
 * when the test advances it. Try() makes one check and runs the loop until its verdict is in. The
 * last test calls check() directly, because it needs many checks held open at once.
 */
#include "console/server/password_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/loop/virtual_event_loop.h"

namespace zeb {
namespace {

PasswordCheck Answers(bool accepted) {
  return [accepted] { return accepted; };
}

class PasswordChecksTest : public ::testing::Test {
 protected:
  // The verdict of one try, once the worker has handed it back.
  PasswordVerdict Try(const std::string& address, PasswordCheck check) {
    std::optional<PasswordVerdict> verdict;
    // A locked-out or busy verdict arrives inside this call, so the wait below ends at once.
    checks_.check(address, std::move(check), [&](PasswordVerdict v) { verdict = v; });
    EXPECT_TRUE(loop_.run_until([&] { return verdict.has_value(); }));
    return verdict.value_or(PasswordVerdict::kFailed);
  }

  // Declared before checks_ and so destroyed after it: workers may still post to the loop while
  // the destructor joins them.
  VirtualEventLoop loop_;
  PasswordChecks checks_{loop_};
};

TEST_F(PasswordChecksTest, FiveWrongInARowLockOutThatAddressOnlyForAWhile) {
  for (int i = 0; i < PasswordChecks::kAttempts; ++i)
    EXPECT_EQ(Try("192.168.1.20", Answers(false)), PasswordVerdict::kRefused);
  EXPECT_EQ(Try("192.168.1.20", Answers(true)), PasswordVerdict::kLockedOut);
  EXPECT_EQ(Try("127.0.0.1", Answers(true)), PasswordVerdict::kAccepted) << "another address is not locked out";

  // At 29999 ms the address is still locked; one more makes now equal to locked_until, which
  // counts as expired. The refused try in between does not extend the lock.
  loop_.advance(PasswordChecks::kLockout - Millis(1));
  EXPECT_EQ(Try("192.168.1.20", Answers(true)), PasswordVerdict::kLockedOut);
  loop_.advance(Millis(1));
  EXPECT_EQ(Try("192.168.1.20", Answers(true)), PasswordVerdict::kAccepted);
}

TEST_F(PasswordChecksTest, ARightPasswordOrAFailedCheckBreaksTheRow) {
  for (int i = 0; i < PasswordChecks::kAttempts - 1; ++i) Try("10.0.0.7", Answers(false));
  EXPECT_EQ(Try("10.0.0.7", Answers(true)), PasswordVerdict::kAccepted);
  // The accepted password reset the count, so these make 4 again. The throwing check leaves it at
  // 4, and the next wrong one is the fifth.
  for (int i = 0; i < PasswordChecks::kAttempts - 1; ++i) Try("10.0.0.7", Answers(false));
  EXPECT_EQ(Try("10.0.0.7", [] () -> bool { throw std::runtime_error("out of memory"); }), PasswordVerdict::kFailed);
  EXPECT_EQ(Try("10.0.0.7", Answers(false)), PasswordVerdict::kRefused) << "the failed check was no try";
  EXPECT_EQ(Try("10.0.0.7", Answers(true)), PasswordVerdict::kLockedOut);
}

// Guesses sent at once count before their verdicts are in; beyond the
// checks that may wait, a check is refused as busy.
TEST_F(PasswordChecksTest, ChecksUnderWayCountAndTheQueueIsBounded) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto held = [released] {
    return PasswordCheck([released] {
      // Holds the worker until release is set; the time limit keeps a failing test from blocking
      // for good.
      released.wait_for(std::chrono::seconds(10));
      return false;
    });
  };
  std::vector<PasswordVerdict> verdicts;
  auto record = [&](PasswordVerdict v) { verdicts.push_back(v); };

  // Two of these run and three wait, yet all five count as in flight, so the sixth is locked out
  // with no failure recorded.
  for (int i = 0; i < PasswordChecks::kAttempts; ++i) checks_.check("10.0.0.9", held(), record);
  checks_.check("10.0.0.9", held(), record);
  ASSERT_EQ(verdicts, std::vector{PasswordVerdict::kLockedOut}) << "told at once, not checked";

  std::size_t address = 0;
  // Adds 29 checks to the 5 pending, up to 34, with a new address for each so that no lock-out
  // gets in the way.
  while (checks_.pending() < PasswordChecks::kMaxRunning + PasswordChecks::kMaxWaiting)
    checks_.check("10.1.0." + std::to_string(address++), held(), record);
  checks_.check("10.2.0.1", held(), record);
  EXPECT_EQ(verdicts.back(), PasswordVerdict::kBusy);

  release.set_value();
  // Two verdicts are in and 34 checks are pending, so 36 are expected. The sum holds steady
  // because verdicts arrive only while the loop runs.
  const std::size_t expected = verdicts.size() + checks_.pending();
  ASSERT_TRUE(loop_.run_until([&] { return verdicts.size() == expected; }));
  EXPECT_EQ(checks_.pending(), 0u);
  EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), PasswordVerdict::kRefused), expected - 2);
  EXPECT_EQ(Try("10.0.0.9", Answers(true)), PasswordVerdict::kLockedOut) << "the five wrong ones were counted";
}

}  // namespace
}  // namespace zeb
