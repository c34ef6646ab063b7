// The modem's state as the operator sees it, poll after poll: connected with
// its signal, PIN needed, not answering, port not present, and since when
// (no network and a full SIM on the scripted AT modem: modem_faults_at_test);
// each change is logged once, a failure that lasts is not logged again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/modem/gammu_modem.h"
#include "common/text/date_format.h"
#include "console/gsm/gsm_link.h"
#include "console/gsm/testing/fake_modem.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

// Drives a GsmLink against a scripted modem on the test console's loop. A test sets modem_'s
// fields, runs a poll or a send until the modem is idle, then compares the link's status, the
// error log lines and the notices.
class ModemStatusTest : public ::testing::Test {
 protected:
  ModemStatusTest() : link_(console_.ctx(), modem_.factory(), {}) { modem_.loop = &console_.loop(); }
  // ModemWorker's destructor detaches a thread whose end notice has not run, so a worker still
  // busy here could outlive the fixture.
  ~ModemStatusTest() override { WaitIdle(); }

  bool WaitIdle() { return console_.loop().run_until([&] { return !link_.modem_busy(); }); }
  // Calls the timer's handler directly, so no poll interval has to pass first.
  void Poll() {
    link_.GetTxtTimerTimer();
    ASSERT_TRUE(WaitIdle());
  }
  // Counts from the start of the test, so callers compare with an earlier count instead of
  // expecting a fixed number.
  int ModemNotices() {
    const auto& notices = console_.notifier().notices;
    return static_cast<int>(std::count_if(notices.begin(), notices.end(), [](auto& n) { return n.first == "modem"; }));
  }

  // Declared before link_, which is built from the console and the script, so that link_ is
  // destroyed while both still exist.
  testing::TestConsole console_;
  testing::FakeModemScript modem_;
  GsmLink link_;
};

TEST_F(ModemStatusTest, EachChangeIsShownAndLoggedOnceAndALastingFailureIsNot) {
  EXPECT_EQ(link_.modem_status().state(), ModemState::NoPort);
  link_.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  EXPECT_EQ(link_.modem_status().state(), ModemState::Checking);

  auto healthy = [&] {
    modem_.ready_code = 0;
    modem_.connect_ok = true;
  };
  auto pin = [&] {
    healthy();
    modem_.connect_ok = false;
    modem_.connect_error_code = 2014;
  };
  auto dead = [&] {
    healthy();
    modem_.connect_ok = false;
    modem_.connect_error_code = 1034;
  };
  auto unplugged = [&] {
    healthy();
    modem_.ready_code = 3004;
  };
  struct Step {
    const char* what;
    std::function<void()> script;
    ModemState state;
    bool changed;
    const char* logged;  // the error log line this poll adds; nullptr: none
  };
  const Step steps[] = {
      {"modem answers", healthy, ModemState::Connected, true, nullptr},
      {"still answering", healthy, ModemState::Connected, false, nullptr},
      {"SIM locked", pin, ModemState::PinNeeded, true, "SMS.Connect  ErrorCode-2014 - SIM PIN required"},
      {"still locked", pin, ModemState::PinNeeded, false, nullptr},
      {"modem dead", dead, ModemState::NotAnswering, true, "SMS.Connect  ErrorCode-1034 - The device does not answer"},
      {"still dead", dead, ModemState::NotAnswering, false, nullptr},
      {"unplugged", unplugged, ModemState::NotPresent, true, "GSM modem - port not present: Error (3004): not ready"},
      {"still unplugged", unplugged, ModemState::NotPresent, false, nullptr},
      {"plugged back", healthy, ModemState::Connected, true, "GSM modem - connected again"},
      {"dead again", dead, ModemState::NotAnswering, true, "SMS.Connect  ErrorCode-1034 - The device does not answer"},
  };
  for (const Step& step : steps) {
    step.script();
    // Read before the clock moves: the poll timer's own poll may start and
    // report while it does.
    const WallTime before = link_.modem_status().since();
    const auto lines_before = console_.ErrorLogLines().size();
    console_.loop().advance(15s);  // a poll's worth of time
    Poll();
    const ModemStatus& status = link_.modem_status();
    EXPECT_EQ(status.state(), step.state) << step.what;
    EXPECT_EQ(status.since() != before, step.changed) << step.what;
    const auto lines = console_.ErrorLogLines();
    if (step.logged == nullptr) {
      EXPECT_EQ(lines.size(), lines_before) << step.what << ": " << lines.back();
    } else {
      ASSERT_EQ(lines.size(), lines_before + 1) << step.what;
      EXPECT_NE(lines.back().find(std::string("= ") + step.logged), std::string::npos) << lines.back();
    }
  }
}

TEST_F(ModemStatusTest, SignalAndDetailAreShownAndAChangeNotifiesThePage) {
  link_.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  modem_.signal = 74;
  Poll();
  EXPECT_EQ(link_.modem_status().signal(), 74);
  EXPECT_EQ(link_.modem_status().since(), console_.loop().wall_now());
  // Baseline taken after the first poll, whose own change of state and signal is not counted
  // below.
  const int after_first = ModemNotices();

  Poll();  // nothing changed: the page is not told
  EXPECT_EQ(ModemNotices(), after_first);

  modem_.signal = 40;
  Poll();
  EXPECT_EQ(link_.modem_status().signal(), 40);
  // Going from 74 to 40 leaves the state and since as they were, yet the page still gets a notice.
  EXPECT_EQ(ModemNotices(), after_first + 1);

  modem_.connect_ok = false;
  modem_.connect_error_code = 2014;
  Poll();
  EXPECT_EQ(link_.modem_status().detail(), "Error (2014): SIM PIN required");
  EXPECT_EQ(ModemNotices(), after_first + 2);
}

TEST_F(ModemStatusTest, AFailedSendShowsTooAndASuccessfulOneKeepsTheSignal) {
  link_.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  modem_.signal = 55;
  Poll();
  // Each send is looked at before the poll that follows it reads the modem.
  modem_.connect_ok = false;
  link_.QueueSMS("+441111", "hello");
  // Lets the send timer that QueueSMS started fall due.
  console_.loop().advance(4s);
  ASSERT_TRUE(console_.loop().run_until([&] { return link_.SMSFailedGrid().count() == 1; }));
  EXPECT_EQ(link_.modem_status().state(), ModemState::NotAnswering);
  // The script changes only once the modem is idle, so the work that follows the failed send still
  // meets a modem that does not connect.
  ASSERT_TRUE(WaitIdle());

  modem_.connect_ok = true;
  // Differs from the 55 polled earlier, so the last check fails if a send puts its own reading in
  // place of the polled one.
  modem_.signal = 10;
  link_.QueueSMS("+441111", "again");
  console_.loop().advance(4s);
  ASSERT_TRUE(console_.loop().run_until([&] { return link_.SMSSentGrid().count() == 1; }));
  EXPECT_EQ(link_.modem_status().state(), ModemState::Connected);
  EXPECT_EQ(link_.modem_status().signal(), 55);
}

// The advice is tied to each failed poll and the error log to the change of state, so two polls
// give two messages but one log line.
TEST_F(ModemStatusTest, TheResetAdviceStillFollowsEveryNotAnsweringPoll) {
  link_.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  modem_.connect_ok = false;
  for (int poll = 0; poll < 2; ++poll) {
    Poll();
    ASSERT_EQ(console_.ctx().ui.pending_messages().size(), 1u) << poll;
    // Cleared each round, so a count of 1 in the next round can only be that poll's own message.
    console_.ctx().ui.Acknowledge(console_.ctx().ui.pending_messages()[0].id);
  }
  EXPECT_EQ(console_.ErrorLogLines().size(), 1u);
}

// The same on gammu's dummy phone and a port whose device is not there.
TEST(ModemStatusGammuTest, TheDummyPhoneIsConnectedAndAMissingDeviceIsNotPresent) {
  testing::TestConsole console;
  GsmLink link(console.ctx(), gammu_modem_factory(console.home().root()), {});
  auto poll = [&] {
    link.GetTxtTimerTimer();
    ASSERT_TRUE(console.loop().run_until([&] { return !link.modem_busy(); }));
  };

  link.set_serial({std::string(kVirtualPort), 115200, 8, "N", "1"});
  poll();
  EXPECT_EQ(link.modem_status().state(), ModemState::Connected);
  EXPECT_TRUE(console.ErrorLogLines().empty());

  // A path inside the test's own home directory that the test never creates, so opening it fails
  // on any machine.
  const std::string missing = (console.home().root() / "ttyUSB-unplugged").string();
  link.set_serial({missing, 115200, 8, "N", "1"});
  // Polled twice, so the single log line expected below also shows that the second failure was not
  // logged again.
  poll();
  poll();
  EXPECT_EQ(link.modem_status().state(), ModemState::NotPresent);
  const auto lines = console.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("= GSM modem - port not present: Error (3004): "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(missing), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace zeb
