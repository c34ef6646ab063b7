// The modem's trouble on gammu's AT driver, against a scripted modem on a
// pseudo terminal, with the real intake storing what is handed over: no
// network, a silent modem, a full SIM, a multi-part SMS with a part that
// never came, a port lent to a tool and a SIM that asks for its PIN. The
// console's clock is virtual and steps a second at a time, as a night's
// does; how long the operator waits is measured on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "common/modem/gammu_modem.h"
#include "common/modem/testing/scripted_at_modem.h"
#include "common/text/date_format.h"
#include "console/gsm/gsm_link.h"
#include "console/gsm/gsm_texts.h"
#include "console/gsm/port_release_watch.h"
#include "console/intake/testing/intake_test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

const WallTime kArrival = MakeLocalTime(2014, 3, 7, 21, 4, 10);
constexpr Millis kOperatorWaitsAtMost = 20s;

class ModemFaultsAtTest : public ::testing::Test {
 protected:
  ModemFaultsAtTest()
      : link_(console_.ctx(),
              gammu_modem_factory(console_.home().root(),
                                  [this] { return kArrival + std::chrono::minutes(modem_minutes_.load()); }),
              [this](const std::string& sender, const std::string& text, const std::string& time_text) {
                handed_.push_back(sender + "|" + text);
                console_.intake.ProcessMessage(sender, text, time_text);
              }) {}
  ~ModemFaultsAtTest() override {
    modem_.SetSilent(false);
    link_.Close();
    WaitFor([&] { return !link_.modem_busy() && !link_.listening(); });
  }

  VirtualEventLoop& loop() { return console_.loop(); }
  bool WaitFor(const std::function<bool()>& done) { return loop().run_until(done, 15000ms); }
  ModemState State() const { return link_.modem_status().state(); }
  int Stored() { return static_cast<int>(console_.Count("SELECT COUNT(*) FROM Messages")); }

  void Connect(bool notices) {
    modem_.SetNoticesOffered(notices);
    link_.set_serial({modem_.link_path(), 115200, 8, "N", "1"});
    link_.StartPolling();
    loop().advance(GsmLink::kFirstPollInterval);
    ASSERT_TRUE(WaitFor([&] { return !link_.poll_running() && State() != ModemState::Checking; }));
  }

  // The workers have done what the last step started, or wait on a silent
  // modem (which the console must not wait for).
  bool Settled() {
    return modem_.UnansweredReads() > 0 ||
           (!link_.poll_running() && !link_.send_running() && !link_.idle_check_outstanding());
  }

  // Steps the clock a second at a time until done; how long that took on
  // the console's clock, or nullopt past limit.
  std::optional<Millis> StepUntil(const std::function<bool()>& done, Millis limit = kOperatorWaitsAtMost) {
    const Millis start = loop().elapsed();
    while (!done()) {
      if (loop().elapsed() - start >= limit) return std::nullopt;
      loop().advance(1s);
      WaitFor([&] { return done() || Settled(); });
    }
    return loop().elapsed() - start;
  }

  int ErrorLinesWith(std::string_view text) {
    const auto lines = console_.ErrorLogLines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  testing::ScriptedAtModem modem_;
  testing::IntakeTestConsole console_;
  std::atomic<int> modem_minutes_ = 1;
  std::vector<std::string> handed_;
  GsmLink link_;
};

// Each fault, with and without the device's new-message notices (an idle
// listener checks on the modem; without one the polls alone do).
class ModemFaultsEitherWayTest : public ModemFaultsAtTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool notices() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Notices, ModemFaultsEitherWayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Listening" : "PollingAlone"; });

TEST_P(ModemFaultsEitherWayTest, NoNetworkShowsWithinTwentySecondsAndClearsWithinTwentyOfItsEnd) {
  Connect(notices());
  EXPECT_GE(link_.modem_status().signal(), 0);

  modem_.SetNetwork(false);
  ASSERT_TRUE(StepUntil([&] { return State() == ModemState::NoNetwork; })) << "still " << ModemStateName(State());
  EXPECT_EQ(link_.modem_status().since(), loop().wall_now());
  EXPECT_LT(link_.modem_status().signal(), 0) << "no network has no signal, not the last one read";
  StepUntil([] { return false; }, GsmLink::kPollInterval);
  EXPECT_EQ(ErrorLinesWith("GSM modem - no network: the modem finds no network"), 1);

  modem_.SetNetwork(true);
  ASSERT_TRUE(StepUntil([&] { return State() == ModemState::Connected; })) << ModemStateName(State());
  EXPECT_GE(link_.modem_status().signal(), 0);
}

TEST_P(ModemFaultsEitherWayTest, ASilentModemShowsNotAnsweringWithinTwentySecondsAndIsOpenedAgainByItself) {
  Connect(notices());
  EXPECT_EQ(link_.listening(), notices());

  modem_.SetSilent(true);
  ASSERT_TRUE(StepUntil([&] { return State() == ModemState::NotAnswering; })) << ModemStateName(State());
  EXPECT_FALSE(link_.poll_running()) << "the stuck worker is left behind";

  // A message that comes meanwhile is read once the modem answers again.
  modem_.PutIncomingSms("SM", "+441111", "while it was silent", kArrival);
  modem_.SetSilent(false);
  // The abandoned worker gives up inside gammu in its own (real) time.
  ASSERT_TRUE(WaitFor([&] { return !link_.abandoned_worker_running(); }));
  ASSERT_TRUE(StepUntil([&] {
    return State() == ModemState::Connected && Stored() == 1 && modem_.StoredCount("SM") == 0;
  })) << ModemStateName(State());
  EXPECT_EQ(handed_.back(), "+441111|while it was silent");
}

struct SimCase {
  const char* name;
  int stored;
  const char* detail;
};

class SimFullTest : public ModemFaultsAtTest, public ::testing::WithParamInterface<SimCase> {};

INSTANTIATE_TEST_SUITE_P(
    Sim, SimFullTest,
    ::testing::Values(SimCase{"Full", testing::ScriptedAtModem::kSimSize, "30 of 30 messages on the SIM"},
                      SimCase{"RefusingDeletes", 2,
                              "the SIM refuses to delete the messages read from it (2 of 30 used)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(SimFullTest, ShowsSimFullTellsTheOperatorOnceAndClearsOnceThereIsRoom) {
  const SimCase& c = GetParam();
  for (int i = 0; i < c.stored; ++i) {
    modem_.PutIncomingSms("SM", "+4477009001" + std::to_string(10 + i), "hello " + std::to_string(i), kArrival);
  }
  modem_.SetDeletesRefused(true);
  Connect(false);
  ASSERT_TRUE(StepUntil([&] { return State() == ModemState::SimFull; }, 2 * GsmLink::kPollInterval))
      << ModemStateName(State());
  EXPECT_EQ(link_.modem_status().detail(), c.detail);
  EXPECT_EQ(Stored(), c.stored) << "each message read again is stored once";
  // Told once what to do, however many polls find it so.
  StepUntil([] { return false; }, 2 * GsmLink::kPollInterval);
  const auto& shown = console_.ctx().ui.pending_messages();
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const auto& m) { return m.text == gsm_text::kSimFullAdvice; }),
            1);
  EXPECT_EQ(ErrorLinesWith(std::string("GSM modem - SIM full: ") + c.detail), 1);

  modem_.SetDeletesRefused(false);
  ASSERT_TRUE(StepUntil([&] { return State() == ModemState::Connected; }, 2 * GsmLink::kPollInterval));
  EXPECT_EQ(modem_.StoredCount("SM"), 0);
}

TEST_F(ModemFaultsAtTest, AMissingPartIsMarkedAndLoggedOnceAndItsLateArrivalIsDroppedNotStored) {
  const std::string text = std::string(153, 'a') + std::string(153, 'b') + std::string(50, 'c');
  const std::vector<std::string> parts = testing::ScriptedAtModem::DeliverPdus("+447700900123", text, kArrival);
  ASSERT_EQ(parts.size(), 3u);
  modem_.PutPdu("SM", parts[0]);
  modem_.PutPdu("SM", parts[2]);
  Connect(false);
  EXPECT_TRUE(handed_.empty()) << "held back while its part may still come";

  modem_minutes_ = 12;
  ASSERT_TRUE(StepUntil([&] { return Stored() == 1; }, GsmLink::kPollInterval));
  EXPECT_EQ(handed_, std::vector<std::string>{"+447700900123|" + std::string(153, 'a') + std::string(kMissingPartMark) +
                                              std::string(50, 'c')});
  EXPECT_EQ(ErrorLinesWith("Incomplete SMS - +447700900123 lacked part 2 of 3"), 1);

  modem_.PutPdu("SM", parts[1]);
  modem_minutes_ = 24;
  ASSERT_TRUE(StepUntil([&] { return modem_.StoredCount("SM") == 0; }, 2 * GsmLink::kPollInterval));
  StepUntil([] { return false; }, GsmLink::kPollInterval);
  EXPECT_EQ(Stored(), 1) << "the late part is no message of its own";
  EXPECT_EQ(handed_.size(), 1u);
  std::ifstream dropped(console_.logs().dropped_sms_log_path());
  const std::string log((std::istreambuf_iterator<char>(dropped)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("Late part of an SMS already stored - +447700900123 (part 2): " + std::string(kMissingPartMark) +
                     std::string(153, 'b')),
            std::string::npos)
      << log;
}

// A bulk run holds the port far longer than the lease of a request: the
// console leaves the port to it while it has it open, shows it as lent, and
// takes it back once the tool is done.
TEST_F(ModemFaultsAtTest, APortLentForLongerThanTheLeaseShowsLentAndNoErrorAndComesBack) {
  PortReleaseWatch watch(console_.ctx(), link_, PortReleaseRequests(PortReleaseRequests::default_root(console_.home().root())));
  watch.Start();
  Connect(true);

  std::unique_ptr<Modem> tool = gammu_tool_modem_factory(console_.home().root())();
  tool->set_serial_settings({modem_.link_path(), 115200, 8, "N", "1"});
  std::atomic<bool> tool_connected = false;
  std::jthread bulk_run([&] { tool_connected = tool->connect(); });
  // The tool's connect asks the console to let go, and waits for that.
  const PortReleaseRequests requests(PortReleaseRequests::default_root(console_.home().root()));
  ASSERT_TRUE(WaitFor([&] { return requests.Find(modem_.link_path()).has_value(); }));
  loop().advance(PortReleaseWatch::kCheckInterval);
  ASSERT_TRUE(WaitFor([&] { return tool_connected.load(); }));
  bulk_run.join();
  EXPECT_EQ(State(), ModemState::Lent);
  EXPECT_EQ(link_.modem_status().detail(), "lent to another program of ZEB Variro");

  // Three leases long, the tool sending all the while.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(tool->send_text("+4477009001" + std::to_string(10 + i), "bulk " + std::to_string(i), 0));
    StepUntil([] { return false; }, PortReleaseRequests::kLease);
    EXPECT_EQ(State(), ModemState::Lent) << "lease " << i;
  }
  EXPECT_EQ(modem_.SentMessages().size(), 3u);
  EXPECT_TRUE(console_.ErrorLogLines().empty()) << console_.ErrorLogLines().front();

  tool->disconnect();
  ASSERT_TRUE(StepUntil([&] { return State() == ModemState::Connected && link_.listening(); },
                        PortReleaseRequests::kLease + 5s))
      << ModemStateName(State());
  EXPECT_TRUE(console_.ErrorLogLines().empty()) << console_.ErrorLogLines().front();
}

// A SIM that asks for its PIN at every power-up: the operator's PIN brings
// intake back without a restart, and once kept the console enters it
// itself. A PIN the SIM refused is never tried again (three lock the SIM).
TEST_F(ModemFaultsAtTest, ThePinEnteredBringsALockedSimBackAndAKeptPinIsEnteredByTheConsoleNeverARefusedOne) {
  modem_.SetSimPin("1234");
  modem_.PutIncomingSms("SM", "+441111", "sent while the SIM was locked", kArrival);
  Connect(true);
  EXPECT_EQ(State(), ModemState::PinNeeded);

  link_.EnterPin("0000", true);
  ASSERT_TRUE(StepUntil([&] { return link_.sim_pin().last_refused(); }));
  EXPECT_EQ(State(), ModemState::PinNeeded);
  StepUntil([] { return false; }, GsmLink::kPollInterval);
  EXPECT_EQ(modem_.PinsEntered(), std::vector<std::string>{"0000"}) << "a refused PIN is not tried at the next poll";
  EXPECT_THROW(link_.EnterPin("0000", true), SimPinError);
  EXPECT_FALSE(link_.sim_pin().kept());

  link_.EnterPin("1234", true);
  // Done once the poll has read the SIM and holds the connection.
  ASSERT_TRUE(StepUntil([&] { return State() == ModemState::Connected && link_.listening(); }))
      << ModemStateName(State());
  EXPECT_EQ(handed_, std::vector<std::string>{"+441111|sent while the SIM was locked"});
  EXPECT_FALSE(link_.sim_pin().last_refused());
  const auto file = SimPin::default_file(console_.home().data());
  ASSERT_TRUE(link_.sim_pin().kept());
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // The modem restarts and its SIM asks again: the console answers itself.
  modem_.StopAnswering();
  // The listener sees the line go at once, on no clock.
  ASSERT_TRUE(WaitFor([&] { return State() == ModemState::NotPresent; })) << ModemStateName(State());
  modem_.SetSimPin("1234");
  modem_.ComeBack();
  ASSERT_TRUE(StepUntil(
      [&] { return modem_.PinsEntered().size() == 3 && State() == ModemState::Connected && link_.listening(); }, 30s))
      << ModemStateName(State());
  EXPECT_EQ(modem_.PinsEntered(), (std::vector<std::string>{"0000", "1234", "1234"}));
  for (const std::string& line : console_.ErrorLogLines()) EXPECT_EQ(line.find("1234"), std::string::npos) << line;
}

}  // namespace
}  // namespace zeb
