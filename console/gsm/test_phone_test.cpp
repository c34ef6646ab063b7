// The test phone on the real virtual modem (gammu's dummy phone).
#include <gtest/gtest.h>

#include <fstream>

#include "common/modem/gammu_modem.h"
#include "common/text/date_format.h"
#include "console/gsm/gsm_link.h"
#include "console/gsm/test_phone.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

// Joins a real GsmLink and TestPhone over one virtual modem folder. Each SMS the link hands on is
// recorded in handed_ as "sender|text", so a test can check content, order and duplicates in one
// comparison.
class TestPhoneTest : public ::testing::Test {
 protected:
  TestPhoneTest()
      : root_(VirtualModemFolder::default_root(console_.home().root())),
        link_(console_.ctx(), gammu_modem_factory(console_.home().root(), [] { return MakeLocalTime(2014, 3, 7, 21, 5); }),
              [this](const std::string& sender, const std::string& text, const std::string&) {
                handed_.push_back(sender + "|" + text);
              }),
        phone_(console_.ctx(), link_, root_) {}

  void UseVirtualModem() { link_.set_serial({std::string(kVirtualPort), 115200, 8, "N", "1"}); }
  bool WaitIdle() { return console_.loop().run_until([&] { return !link_.modem_busy(); }); }

  // 200 stands for a call that threw nothing; exceptions other than Refusal pass through and fail
  // the test.
  int StatusOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const Refusal& e) {
      return e.status();
    }
    return 200;
  }

  // Declaration order is construction order: root_ needs console_, and phone_ needs link_ and
  // root_. Destruction runs backwards, so handed_ outlives link_, whose callback appends to it.
  testing::TestConsole console_;
  std::filesystem::path root_;
  std::vector<std::string> handed_;
  GsmLink link_;
  TestPhone phone_;
};

TEST_F(TestPhoneTest, WorksOnlyWhileTheVirtualModemIsInUse) {
  // No such device has to exist, since availability is decided by comparing the port's name.
  link_.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  EXPECT_FALSE(phone_.available());
  EXPECT_EQ(StatusOf([&] { phone_.ReceiveSms("+441111", "hi"); }), 409);
  EXPECT_EQ(StatusOf([&] { phone_.Sent(); }), 409);
}

TEST_F(TestPhoneTest, RefusesBadInput) {
  UseVirtualModem();
  // The cases cover an empty number, a space, letters, a bare "+", an empty text, and 3000 bytes
  // against the limit of 2000.
  for (const auto& bad : std::vector<std::pair<std::string, std::string>>{
           {"", "hi"}, {"+44 7700", "hi"}, {"abc", "hi"}, {"+", "hi"}, {"+441111", ""}, {"+441111", std::string(3000, 'a')}}) {
    EXPECT_EQ(StatusOf([&] { phone_.ReceiveSms(bad.first, bad.second); }), 400)
        << bad.first << " / " << bad.second.size();
  }
  // Validation comes before the folder is touched, so refused input leaves no part behind.
  EXPECT_EQ(VirtualModemFolder(root_).stored_part_count("SM"), 0);
}

TEST_F(TestPhoneTest, IncomingSmsReachesTheNextPollAndSentSmsAreListed) {
  UseVirtualModem();
  phone_.ReceiveSms("+447700900123", "Hello from the bar");
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(handed_, std::vector<std::string>{"+447700900123|Hello from the bar"});

  link_.QueueSMS("+447700900123", "Thanks, you are on screen");
  console_.loop().advance(4000ms);
  // Waits for an idle modem as well as an empty queue, because Sent re-reads the folder only when
  // no worker is busy and would otherwise return an older list.
  ASSERT_TRUE(console_.loop().run_until([&] { return link_.queue_count() == 0 && !link_.modem_busy(); }));
  const auto sent = phone_.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].number, "+447700900123");
  EXPECT_EQ(sent[0].text, "Thanks, you are on screen");
}

TEST_F(TestPhoneTest, SmsTypedDuringAPollIsStoredAtOnceAndReadOnce) {
  UseVirtualModem();
  link_.GetTxtTimerTimer();
  // Makes sure the poll is still under way, or the SMS below would not be typed during one.
  ASSERT_TRUE(link_.poll_running());
  phone_.ReceiveSms("+441111", "typed during the poll");
  EXPECT_EQ(VirtualModemFolder(root_).stored_part_count("SM"), 1) << "on disk before the call answered";
  ASSERT_TRUE(console_.loop().run_until([&] { return !handed_.empty() && !link_.modem_busy(); }));
  // Comparing the whole vector also catches an SMS handed on twice.
  EXPECT_EQ(handed_, std::vector<std::string>{"+441111|typed during the poll"});
  EXPECT_EQ(VirtualModemFolder(root_).stored_part_count("SM"), 0);
}

TEST_F(TestPhoneTest, AFullInboxIsAnErrorThePageShowsAndLosesNothing) {
  UseVirtualModem();
  VirtualModemFolder(root_).prepare();
  // Creates empty files named 1 to 9999, which fills the inbox; the count at the end shows that
  // the refused SMS neither replaced nor removed one.
  for (int n = 1; n < 10000; ++n) std::ofstream(root_ / "sms" / "1" / std::to_string(n));
  try {
    phone_.ReceiveSms("+441111", "one too many");
    FAIL() << "a full inbox took the SMS";
  } catch (const Refusal& e) {
    EXPECT_EQ(e.status(), 507);
    EXPECT_STREQ(e.what(), "The virtual modem's inbox is full: wait until the console has read it, then send the "
                           "SMS again");
  }
  EXPECT_EQ(VirtualModemFolder(root_).stored_part_count("SM"), 9999);
}

TEST_F(TestPhoneTest, AnSmsFromTheTestPhoneIsReadAtOnceOnTheHeldConnection) {
  UseVirtualModem();
  link_.StartPolling();
  console_.loop().advance(GsmLink::kFirstPollInterval);
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(link_.connection_held());
  // The clock is not advanced after this call, so the second poll counted below comes from the
  // notice ReceiveSms gives the link, not from the polling timer.
  phone_.ReceiveSms("+447700900123", "straight to the screen");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(handed_, std::vector<std::string>{"+447700900123|straight to the screen"});
  EXPECT_EQ(VirtualModemFolder(root_).stored_part_count("SM"), 0);
  EXPECT_EQ(link_.poll_count(), 2);
}

}  // namespace
}  // namespace zeb
