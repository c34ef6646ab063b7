// The inbox poller against gammu's real dummy phone (the virtual modem) in a
// scratch data home: what is handed over, in which order, and what is left
// on the modem afterwards. The real intake takes what is handed over.
#include <gtest/gtest.h>

#include "common/modem/gammu_modem.h"
#include "common/modem/virtual_modem.h"
#include "common/text/date_format.h"
#include "console/gsm/get_txt_msg.h"
#include "console/gsm/gsm_link.h"
#include "console/intake/testing/intake_test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

struct Handed {
  std::string sender, text, time_text;
  std::string reference = {};
  friend bool operator==(const Handed& a, const Handed& b) {
    return a.sender == b.sender && a.text == b.text && a.time_text == b.time_text;
  }
  friend std::ostream& operator<<(std::ostream& out, const Handed& h) {
    return out << h.sender << " | " << h.text << " | " << h.time_text;
  }
};

class GammuPollTest : public ::testing::Test {
 protected:
  GammuPollTest()
      : phone_(VirtualModemFolder::default_root(console_.home().root())),
        link_(console_.ctx(), gammu_modem_factory(console_.home().root(), [] { return kNow; }),
              [this](const std::string& sender, const std::string& text, const std::string& time_text,
                     const std::string& reference) {
                handed_.push_back({sender, text, time_text, reference});
                console_.intake.ProcessMessage(sender, text, time_text, reference);
                if (on_hand_over_) on_hand_over_();
              }) {
    link_.set_serial({std::string(kVirtualPort), 115200, 8, "N", "1"});
  }

  // Fires the tick by hand and then runs the loop until the modem is free, so on return the
  // worker's steps and the deletions can be checked.
  void Poll() {
    link_.GetTxtTimerTimer();
    ASSERT_TRUE(console_.loop().run_until([&] { return !link_.modem_busy(); }));
  }

  static inline const WallTime kArrival = MakeLocalTime(2014, 3, 7, 21, 4, 10);
  // The clock given to the modem factory stands still, 50 seconds after kArrival, which keeps the
  // results independent of the real time.
  static inline const WallTime kNow = MakeLocalTime(2014, 3, 7, 21, 5, 0);

  testing::IntakeTestConsole console_;
  VirtualModemFolder phone_;
  std::vector<Handed> handed_;
  std::function<void()> on_hand_over_;
  GsmLink link_;
};

// Expects the SIM's messages in their order and then the device's. The third text has umlauts and
// a symbol outside the GSM 7-bit alphabet, so it also checks that Unicode survives the trip.
TEST_F(GammuPollTest, SimMessagesThenDeviceMessagesAreHandedOverInOrderAndAllDeleted) {
  phone_.put_incoming_sms("+441111", "first on the SIM", "SM", kArrival);
  phone_.put_incoming_sms("+442222", "second on the SIM", "SM", kArrival + 1s);
  phone_.put_incoming_sms("+443333", "Grüße vom Gerät ☕", "ME", kArrival + 2s);
  Poll();
  EXPECT_EQ(handed_, (std::vector<Handed>{
                         {"+441111", "first on the SIM", ModemTimeText(kArrival)},
                         {"+442222", "second on the SIM", ModemTimeText(kArrival + 1s)},
                         {"+443333", "Grüße vom Gerät ☕", ModemTimeText(kArrival + 2s)},
                     }));
  EXPECT_EQ(phone_.stored_part_count("SM"), 0);
  EXPECT_EQ(phone_.stored_part_count("ME"), 0);
  EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM Messages WHERE State = 'Auth'"), 3);
  EXPECT_TRUE(console_.ErrorLogLines().empty());
}

TEST_F(GammuPollTest, InTestModeMessagesStayAndTheIntakeIgnoresTheRepeats) {
  // StartPoll() copies this setting into the job as test_mode, so it has to be set before Poll().
  console_.settings().setup.AM = true;
  phone_.put_incoming_sms("+441111", "one", "SM", kArrival);
  phone_.put_incoming_sms("+442222", "two", "SM", kArrival);
  phone_.put_incoming_sms("+443333", "three", "ME", kArrival);
  Poll();
  Poll();
  // Three messages stay on the modem and two polls read them: 3 x 2 = 6 hand-overs, yet only 3
  // rows in the database, because the intake drops the second round.
  ASSERT_EQ(handed_.size(), 6u);
  EXPECT_EQ(std::vector<Handed>(handed_.begin(), handed_.begin() + 3),
            std::vector<Handed>(handed_.begin() + 3, handed_.end()));
  EXPECT_EQ(phone_.stored_part_count("SM"), 2);
  EXPECT_EQ(phone_.stored_part_count("ME"), 1);
  EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM Messages"), 3);
}

// Only one of the two messages is handed over, but both must leave the SIM; a blank one left
// behind would be read again at every poll. The line break vanishes without a space in its place.
TEST_F(GammuPollTest, BlankTextIsSkippedButDeletedAndLinesAreJoined) {
  phone_.put_incoming_sms("+441111", "  \n  ", "SM", kArrival);
  phone_.put_incoming_sms("+442222", "Line one\nLine two", "SM", kArrival);
  Poll();
  ASSERT_EQ(handed_.size(), 1u);
  EXPECT_EQ(handed_[0].text, "Line oneLine two");
  EXPECT_EQ(phone_.stored_part_count("SM"), 0);
}

// The second message reaches the SIM while the first poll is still handing over the first. The
// test does not fix which of the two polls picks it up, only that each message is handed over once
// and none is left.
TEST_F(GammuPollTest, MessageArrivingDuringTheReadIsNeitherLostNorStoredTwice) {
  phone_.put_incoming_sms("+441111", "read now", "SM", kArrival);
  on_hand_over_ = [&] {
    on_hand_over_ = nullptr;
    phone_.put_incoming_sms("+442222", "arrived meanwhile", "SM", kArrival + 5s);
  };
  Poll();
  Poll();
  EXPECT_EQ(handed_, (std::vector<Handed>{{"+441111", "read now", ModemTimeText(kArrival)},
                                          {"+442222", "arrived meanwhile", ModemTimeText(kArrival + 5s)}}));
  EXPECT_EQ(phone_.stored_part_count("SM"), 0);
  EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM Messages"), 2);
}

TEST_F(GammuPollTest, ThreePartSmsArrivesAsOneMessage) {
  std::string text;
  // The loop stops at 403 characters and pop_back() drops the trailing space, leaving 402. A part
  // of a joined 7-bit SMS holds 153 characters, so two parts (306) are too few and three (459) are
  // enough.
  for (int i = 0; text.size() < 400; ++i) text += "word" + std::to_string(i) + " ";
  text.pop_back();
  ASSERT_EQ(phone_.put_incoming_sms("+441111", text, "SM", kArrival).size(), 3u);
  Poll();
  ASSERT_EQ(handed_.size(), 1u);
  EXPECT_EQ(handed_[0].text, text);
  EXPECT_EQ(phone_.stored_part_count("SM"), 0);
}

// A guest who sends the same long text twice within a second: the number,
// time stamp and text are alike, only the multi-part reference tells the two
// apart. Each is handled once, and each is known when the modem hands it
// over again (here in TestMode, as after a restart).
TEST_F(GammuPollTest, LongSmsAlikeButForTheirReferenceAreTwoAndEachIsKnownWhenReadAgain) {
  console_.settings().setup.AM = true;
  std::string text = "request";
  for (int i = 0; text.size() < 300; ++i) text += " song" + std::to_string(i);
  ASSERT_EQ(phone_.put_incoming_sms("+441111", text, "SM", kArrival, 17).size(), 2u);
  ASSERT_EQ(phone_.put_incoming_sms("+441111", text, "SM", kArrival, 18).size(), 2u);
  Poll();
  ASSERT_EQ(handed_.size(), 2u);
  EXPECT_EQ(handed_[0], handed_[1]);
  EXPECT_NE(handed_[0].reference, handed_[1].reference);
  EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM HandledSms"), 2);
  // No request list in this console: each request is written to the
  // dropped-SMS log once.
  EXPECT_EQ(console_.DroppedSms().size(), 2u);

  Poll();
  ASSERT_EQ(handed_.size(), 4u);
  EXPECT_EQ(handed_[2].reference, handed_[0].reference);
  EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM HandledSms"), 2);
  EXPECT_EQ(console_.DroppedSms().size(), 2u);
}

// A read of the whole inbox is reported with the time it began, so the
// intake can forget identities the read did not meet.
TEST_F(GammuPollTest, AReadOfBothStoresToTheirEndIsReportedWithItsStart) {
  std::vector<WallTime> reads;
  link_.set_on_inbox_read([&](WallTime started) { reads.push_back(started); });
  phone_.put_incoming_sms("+441111", "hello", "SM", kArrival);
  const WallTime before = console_.loop().wall_now();
  Poll();
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0], before);
  EXPECT_EQ(handed_.size(), 1u);
}

}  // namespace
}  // namespace zeb
