// The held connection and new-message notices on gammu's AT driver, against
// a scripted modem on a pseudo terminal, with the real intake storing what
// is handed over. The console's clock is virtual: only notices (and the
// steps a test advances) start a read.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/modem/gammu_modem.h"
#include "common/modem/testing/scripted_at_modem.h"
#include "common/text/date_format.h"
#include "console/gsm/gsm_link.h"
#include "console/intake/testing/intake_test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

const WallTime kArrival = MakeLocalTime(2014, 3, 7, 21, 4, 10);

class GsmNoticeAtTest : public ::testing::Test {
 protected:
  GsmNoticeAtTest()
      : link_(console_.ctx(), gammu_modem_factory(console_.home().root(), [] { return kArrival + 1min; }),
              [this](const std::string& sender, const std::string& text, const std::string& time_text) {
                handed_.push_back(sender + "|" + text);
                console_.intake.ProcessMessage(sender, text, time_text);
              }) {}
  ~GsmNoticeAtTest() override {
    link_.Close();
    WaitFor([&] { return !link_.modem_busy() && !link_.listening(); });
  }

  VirtualEventLoop& loop() { return console_.loop(); }
  // Bounded: a worker that hangs fails the test instead of stopping it.
  bool WaitFor(const std::function<bool()>& done) { return loop().run_until(done, 15000ms); }
  bool WaitIdle() { return WaitFor([&] { return !link_.modem_busy(); }); }
  int Stored() { return static_cast<int>(console_.Count("SELECT COUNT(*) FROM Messages")); }
  int InboxListings() const {
    int listings = 0;
    for (const std::string& command : modem_.Commands()) listings += command == "AT+CMGL=4";
    return listings;
  }

  testing::ScriptedAtModem modem_;
  testing::IntakeTestConsole console_;
  std::vector<std::string> handed_;
  GsmLink link_;
};

TEST_F(GsmNoticeAtTest, ABurstOfTwentyNoticesReadsEachMessageOnceWithoutWaitingForAPoll) {
  link_.set_serial({modem_.device(), 115200, 8, "N", "1"});
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitFor([&] { return link_.listening(); })) << "the first poll left no connection listening";
  EXPECT_EQ(modem_.NoticeMode(), 1) << "store and notify (+CMTI), never direct delivery";
  const int listings_before = InboxListings();

  std::set<std::string> sent;
  for (int i = 0; i < 20; ++i) {
    const std::string number = "+4477009001" + std::to_string(10 + i);
    modem_.ReceiveSms("SM", number, "burst " + std::to_string(i), kArrival + std::chrono::seconds(i));
    sent.insert(number + "|burst " + std::to_string(i));
  }
  ASSERT_TRUE(WaitFor([&] { return handed_.size() >= 20 && link_.listening(); }))
      << handed_.size() << " of 20 handed over";
  // The clock never moved: the notices alone had the inbox read.
  EXPECT_EQ(loop().elapsed(), 0ms);
  EXPECT_EQ(std::set<std::string>(handed_.begin(), handed_.end()), sent);
  EXPECT_EQ(handed_.size(), 20u);
  EXPECT_EQ(Stored(), 20);
  EXPECT_EQ(modem_.StoredCount("SM"), 0);
  // Coalesced: one read for the burst, and one more for the notices that
  // came while it read (two stores are listed per read).
  EXPECT_LE(InboxListings() - listings_before, 2 * 2);
  EXPECT_TRUE(console_.ErrorLogLines().empty());
}

// gammu's AT driver reads the line for the rest of the clock's second after
// the PIN question (AT+CPIN?), so a read that asked it first would show the
// guest's SMS up to a second later. The notice shows the device answers and
// needs no PIN; without one, the held connection is still asked.
TEST_F(GsmNoticeAtTest, TheReadANoticeAsksForGoesStraightToTheStoreButThePollStillAsksForThePin) {
  link_.set_serial({modem_.device(), 115200, 8, "N", "1"});
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitFor([&] { return link_.listening(); }));
  const auto commands_since = [&](std::size_t from) {
    const std::vector<std::string> all = modem_.Commands();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
  };

  std::size_t from = modem_.Commands().size();
  modem_.ReceiveSms("SM", "+441111", "straight to the screen", kArrival);
  ASSERT_TRUE(WaitFor([&] { return handed_.size() == 1 && link_.listening(); }));
  std::vector<std::string> read = commands_since(from);
  const auto listing = std::find(read.begin(), read.end(), "AT+CMGL=4");
  ASSERT_NE(listing, read.end()) << ::testing::PrintToString(read);
  EXPECT_EQ(std::count(read.begin(), listing, "AT+CPIN?"), 0) << ::testing::PrintToString(read);

  from = modem_.Commands().size();
  link_.GetTxtTimerTimer();  // the poll's tick
  ASSERT_TRUE(WaitFor([&] {
    read = commands_since(from);
    return std::count(read.begin(), read.end(), "AT+CMGL=4") > 0 && link_.listening();
  }));
  EXPECT_GE(std::count(read.begin(), read.end(), "AT+CPIN?"), 1) << ::testing::PrintToString(read);
  EXPECT_EQ(Stored(), 1);
}

TEST_F(GsmNoticeAtTest, AModemWithoutNoticesIsStillReadByThePollOnTheHeldConnection) {
  modem_.SetNoticesOffered(false);
  link_.set_serial({modem_.device(), 115200, 8, "N", "1"});
  link_.StartPolling();
  loop().advance(GsmLink::kFirstPollInterval);
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(link_.connection_held());
  EXPECT_FALSE(link_.listening());
  const std::size_t first_poll_commands = modem_.Commands().size();

  modem_.ReceiveSms("SM", "+441111", "found by polling", kArrival);
  loop().advance(GsmLink::kPollInterval - 1ms);
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(handed_.empty());
  loop().advance(1ms);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(handed_, std::vector<std::string>{"+441111|found by polling"});
  EXPECT_EQ(Stored(), 1);
  // The later polls use the first poll's connection: no new set-up.
  const std::vector<std::string> commands = modem_.Commands();
  const std::vector<std::string> later(commands.begin() + static_cast<std::ptrdiff_t>(first_poll_commands),
                                       commands.end());
  EXPECT_FALSE(later.empty());
  EXPECT_EQ(std::count(later.begin(), later.end(), "ATE1"), 0) << ::testing::PrintToString(later);
}

TEST_F(GsmNoticeAtTest, AModemThatStopsAnsweringIsConnectedAgainWhenItComesBack) {
  link_.set_serial({modem_.link_path(), 115200, 8, "N", "1"});
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitFor([&] { return link_.listening(); }));

  modem_.StopAnswering();
  ASSERT_TRUE(WaitFor([&] { return !link_.listening() && link_.ReconnectTimer().enabled(); }))
      << "the lost line was not noticed";
  EXPECT_FALSE(link_.connection_held());
  EXPECT_EQ(link_.ReconnectTimer().interval(), GsmLink::kFirstReconnectDelay);

  // Still away at the first attempt: the next waits twice as long.
  loop().advance(GsmLink::kFirstReconnectDelay);
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(link_.ReconnectTimer().enabled());
  EXPECT_EQ(link_.ReconnectTimer().interval(), 2 * GsmLink::kFirstReconnectDelay);

  // A message stored while the line was down is read once it is back.
  modem_.PutIncomingSms("SM", "+442222", "while away", kArrival);
  modem_.ComeBack();
  loop().advance(2 * GsmLink::kFirstReconnectDelay);
  ASSERT_TRUE(WaitFor([&] { return link_.listening(); })) << "not connected again";
  EXPECT_EQ(handed_, std::vector<std::string>{"+442222|while away"});
  EXPECT_FALSE(link_.ReconnectTimer().enabled());

  // And its notices work again.
  modem_.ReceiveSms("SM", "+443333", "after the return", kArrival);
  ASSERT_TRUE(WaitFor([&] { return handed_.size() == 2 && link_.listening(); }));
  EXPECT_EQ(handed_.back(), "+443333|after the return");
}

}  // namespace
}  // namespace zeb
