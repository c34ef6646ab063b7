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

// A try at the login from another device, or from the PC itself.
PasswordTry From(const std::string& address, std::string prompt = "login") {
  return {address, false, std::move(prompt)};
}
PasswordTry AtThePc() { return {"127.0.0.1", true, "login"}; }

class PasswordChecksTest : public ::testing::Test {
 protected:
  // The verdict of one try, once the worker has handed it back.
  PasswordVerdict Try(const PasswordTry& who, PasswordCheck check) {
    std::optional<PasswordVerdict> verdict;
    checks_.check(who, std::move(check), [&](PasswordVerdict v) { verdict = v; });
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
    EXPECT_EQ(Try(From("192.168.1.20"), Answers(false)), PasswordVerdict::kRefused);
  EXPECT_EQ(Try(From("192.168.1.20"), Answers(true)), PasswordVerdict::kLockedOut);
  EXPECT_EQ(Try(AtThePc(), Answers(true)), PasswordVerdict::kAccepted) << "another address is not locked out";

  loop_.advance(PasswordChecks::kLockout - Millis(1));
  EXPECT_EQ(Try(From("192.168.1.20"), Answers(true)), PasswordVerdict::kLockedOut);
  loop_.advance(Millis(1));
  EXPECT_EQ(Try(From("192.168.1.20"), Answers(true)), PasswordVerdict::kAccepted);
}

TEST_F(PasswordChecksTest, ARightPasswordOrAFailedCheckBreaksTheRow) {
  for (int i = 0; i < PasswordChecks::kAttempts - 1; ++i) Try(From("10.0.0.7"), Answers(false));
  EXPECT_EQ(Try(From("10.0.0.7"), Answers(true)), PasswordVerdict::kAccepted);
  for (int i = 0; i < PasswordChecks::kAttempts - 1; ++i) Try(From("10.0.0.7"), Answers(false));
  EXPECT_EQ(Try(From("10.0.0.7"), [] () -> bool { throw std::runtime_error("out of memory"); }), PasswordVerdict::kFailed);
  EXPECT_EQ(Try(From("10.0.0.7"), Answers(false)), PasswordVerdict::kRefused) << "the failed check was no try";
  EXPECT_EQ(Try(From("10.0.0.7"), Answers(true)), PasswordVerdict::kLockedOut);
}

// Guesses sent at once count before their verdicts are in; beyond the
// checks that may wait, a check is refused as busy.
TEST_F(PasswordChecksTest, ChecksUnderWayCountAndTheQueueIsBounded) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto held = [released] {
    return PasswordCheck([released] {
      released.wait_for(std::chrono::seconds(10));
      return false;
    });
  };
  std::vector<PasswordVerdict> verdicts;
  auto record = [&](PasswordVerdict v) { verdicts.push_back(v); };

  for (int i = 0; i < PasswordChecks::kAttempts; ++i) checks_.check(From("10.0.0.9"), held(), record);
  checks_.check(From("10.0.0.9"), held(), record);
  ASSERT_EQ(verdicts, std::vector{PasswordVerdict::kLockedOut}) << "told at once, not checked";

  // Each at a prompt of its own, so the network's budget does not hold them.
  std::size_t address = 0;
  while (checks_.pending() < PasswordChecks::kMaxRunning + PasswordChecks::kMaxWaiting) {
    const std::string from = "10.1.0." + std::to_string(address++);
    checks_.check(From(from, from), held(), record);
  }
  checks_.check(From("10.2.0.1", "10.2.0.1"), held(), record);
  EXPECT_EQ(verdicts.back(), PasswordVerdict::kBusy);
  std::optional<PasswordVerdict> at_the_pc;
  checks_.check(AtThePc(), Answers(true), [&](PasswordVerdict v) { at_the_pc = v; });
  EXPECT_FALSE(at_the_pc.has_value()) << "the PC is never refused as busy";

  release.set_value();
  const std::size_t expected = verdicts.size() + checks_.pending() - 1;
  ASSERT_TRUE(loop_.run_until([&] { return verdicts.size() == expected && at_the_pc.has_value(); }));
  EXPECT_EQ(at_the_pc, PasswordVerdict::kAccepted);
  EXPECT_EQ(checks_.pending(), 0u);
  EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), PasswordVerdict::kRefused), expected - 2);
  EXPECT_EQ(Try(From("10.0.0.9"), Answers(true)), PasswordVerdict::kLockedOut) << "the five wrong ones were counted";
}

// 60 devices guessing at once, each within its own lock-out: after the free
// tries the network gets one checked guess at a time, each after a longer
// pause, while the PC's operator is checked at once throughout.
TEST_F(PasswordChecksTest, GuessingFromManyAddressesIsPausedInAllButThePcIsNot) {
  std::vector<GuessingReport> reports;
  checks_.on_guessing = [&](const GuessingReport& report) { reports.push_back(report); };
  int checked = 0;
  const auto guess = [&checked] {
    return PasswordCheck([&checked] {
      ++checked;  // Try() waits for each verdict: one worker at a time
      return false;
    });
  };
  const Millis kSecond{1000};
  const int seconds = 120;
  for (int second = 0; second < seconds; ++second) {
    for (int device = 0; device < 60; ++device)
      if (Try(From("10.9.0." + std::to_string(device)), guess()) == PasswordVerdict::kAccepted) ADD_FAILURE();
    EXPECT_EQ(Try(AtThePc(), Answers(true)), PasswordVerdict::kAccepted) << second;
    loop_.advance(kSecond);
  }
  EXPECT_LT(checked, seconds) << "fewer than one checked guess a second in all";
  EXPECT_GE(checked, PasswordChecks::kFreeFailures);
  ASSERT_EQ(reports.size(), 1u) << "told once";
  EXPECT_EQ(reports[0].prompt, "login");
  EXPECT_EQ(reports[0].failures, PasswordChecks::kFreeFailures);
  EXPECT_EQ(reports[0].addresses, 10u);

  // Another prompt has a budget of its own; a quiet spell fills this one again.
  EXPECT_EQ(Try(From("10.9.1.1", "SystemPanel"), Answers(true)), PasswordVerdict::kAccepted);
  EXPECT_EQ(Try(From("10.9.1.1"), Answers(true)), PasswordVerdict::kLockedOut);
  loop_.advance(PasswordChecks::kQuietSpell);
  EXPECT_EQ(Try(From("10.9.1.1"), Answers(true)), PasswordVerdict::kAccepted);
}

// With the workers busy with the network's guesses, the PC's try is the next
// to run, before the network's that waited longer.
TEST_F(PasswordChecksTest, ThePcsTryRunsBeforeTheNetworksWaitingOnes) {
  std::promise<void> release_first;
  std::promise<void> release_second;
  auto held = [](std::shared_future<void> released) {
    return PasswordCheck([released] {
      released.wait_for(std::chrono::seconds(10));
      return false;
    });
  };
  static_assert(PasswordChecks::kMaxRunning == 2);
  std::vector<std::string> order;
  auto record = [&](std::string who) { return [&order, who](PasswordVerdict) { order.push_back(who); }; };
  checks_.check(From("10.3.0.1"), held(release_first.get_future().share()), record("first"));
  checks_.check(From("10.3.0.2"), held(release_second.get_future().share()), record("second"));
  for (int i = 0; i < 3; ++i) checks_.check(From("10.4.0." + std::to_string(i)), Answers(false), record("network"));
  checks_.check(AtThePc(), Answers(true), record("pc"));

  release_first.set_value();
  ASSERT_TRUE(loop_.run_until([&] { return std::count(order.begin(), order.end(), "pc") == 1; }));
  release_second.set_value();
  ASSERT_TRUE(loop_.run_until([&] { return order.size() == 6; }));
  // The slot the PC's try frees may start a network try whose verdict comes
  // in the same turn of the loop: what counts is who was answered first.
  const auto pc = std::find(order.begin(), order.end(), "pc");
  const auto network = std::find(order.begin(), order.end(), "network");
  EXPECT_LT(pc - order.begin(), network - order.begin()) << "the PC went first";
}

}  // namespace
}  // namespace zeb
