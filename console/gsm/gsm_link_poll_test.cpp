// The poll timer, the poll worker's hand-overs and its end notice, with a
// scripted modem: log texts, the signal label, the reset advice and the
// "Test Connection" state.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/settings/settings.h"
#include "common/text/date_format.h"
#include "console/gsm/gsm_link.h"
#include "console/gsm/testing/fake_modem.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

void GsmLogOn(const DataHome& home) {
  IniFile zebconf(home.zebconf_ini());
  WriteSetting(zebconf, setting::RunConf, false);
  WriteSetting(zebconf, setting::GSMLog, true);
}

// link_ is declared last, so it is built after the console, the modem script and the vectors its
// callbacks write to, and is destroyed before them. Moving it up would leave those callbacks with
// members that do not exist yet or are already gone.
class GsmPollTest : public ::testing::Test {
 protected:
  GsmPollTest()
      : console_(GsmLogOn), link_(console_.ctx(), modem_.factory(), [this](auto& sender, auto& text, auto& time) {
          // The label is copied during the hand-over because the end of the poll empties it again;
          // a check after WaitIdle() could not see what it showed while messages were coming in.
          handed_.push_back(sender + "|" + text);
          signal_at_hand_over_ = console_.ctx().ui.Label("signal");
        }) {
    link_.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
    link_.set_gsm_log_listener([this](const std::string& line) { gsm_log_.push_back(line); });
    modem_.loop = &console_.loop();
  }
  // The release has to come first: a test may end with its reads still held, and waiting for a
  // worker stuck in such a read would never see the modem idle.
  ~GsmPollTest() override {
    modem_.Release();
    WaitIdle();
  }

  VirtualEventLoop& loop() { return console_.loop(); }
  bool WaitIdle() { return loop().run_until([&] { return !link_.modem_busy(); }); }
  static InboxItem Sms(std::string phone, std::string text) {
    return InboxItem{.phone = std::move(phone), .text = std::move(text), .time = MakeLocalTime(2014, 3, 7, 21, 4, 10)};
  }

  testing::TestConsole console_;
  testing::FakeModemScript modem_;
  std::vector<std::string> handed_;
  std::string signal_at_hand_over_;
  std::vector<std::string> gsm_log_;
  GsmLink link_;
};

TEST_F(GsmPollTest, FirstTickAfterFiveSecondsThenEveryFifteen) {
  // Holding the read stops the poll halfway, so the busy state and the disabled connection test
  // can be checked before the worker finishes.
  modem_.HoldReads();
  link_.StartPolling();
  loop().advance(4999ms);
  EXPECT_EQ(link_.poll_count(), 0);
  loop().advance(1ms);
  EXPECT_EQ(link_.poll_count(), 1);
  // The tick has already counted the poll, but the worker reaches the modem later, so the loop
  // must run until it is really waiting in the read.
  ASSERT_TRUE(loop().run_until([&] { return modem_.holding(); }));
  EXPECT_FALSE(link_.test_connection_enabled());
  EXPECT_TRUE(console_.ctx().ui.busy());
  modem_.Release();
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(link_.test_connection_enabled());
  EXPECT_FALSE(console_.ctx().ui.busy());
  EXPECT_EQ(link_.GetTxtTimer().interval(), 15000ms);
  // Waiting on the worker does not move the virtual clock, so the second tick falls at 5000 +
  // 15000 = 20000 ms: nothing at 19999, the second poll one step later.
  loop().advance(14999ms);
  EXPECT_EQ(link_.poll_count(), 1);
  loop().advance(1ms);
  EXPECT_EQ(link_.poll_count(), 2);
}

// Cleaning trims the sender and the text and drops line breaks without putting a space in their
// place, so "Line one\nLine two \n" becomes "Line oneLine two". A text of only blanks and breaks
// becomes empty and is not handed over.
TEST_F(GsmPollTest, HandsOverCleanedMessagesAndLogsEachStep) {
  // A negative strength means no reading: both the label and the log line must then show N/A
  // instead of a number.
  modem_.signal = -1;
  modem_.sim_inbox = {Sms(" +441111 ", "Line one\nLine two \n"), Sms("+442222", " \n ")};
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitIdle());

  EXPECT_EQ(handed_, std::vector<std::string>{"+441111|Line oneLine two"});
  EXPECT_EQ(modem_.deleted_items(), 2);  // the blank one leaves the modem too
  EXPECT_EQ(signal_at_hand_over_, "Signal strength: N/A");
  EXPECT_EQ(console_.ctx().ui.Label("signal"), "");
  EXPECT_EQ(console_.ctx().ui.title(), "ZEB Variro Number - 00000000000");
  // Each message handed over is timed; this intake stores nothing.
  ASSERT_GE(gsm_log_.size(), 2u);
  // This line holds a measured time, so only its start and end are compared.
  EXPECT_TRUE(gsm_log_[1].starts_with("Message timing - read ")) << gsm_log_[1];
  EXPECT_TRUE(gsm_log_[1].ends_with(" after the poll began (no screen message)")) << gsm_log_[1];
  // With the timing line removed, the rest can be compared exactly. That also proves the blank
  // message got no timing line, since a second one would still be in the list.
  gsm_log_.erase(gsm_log_.begin() + 1);
  EXPECT_EQ(gsm_log_, (std::vector<std::string>{
                          "GetTxtTimer - Thread 1 Created",
                          "Running Thread 1 - Synchronize(ProcessMessage) - Singnal Strenght:= N/A%",
                          "Running Thread 1 - Deleted 2 of 2 from SM",
                          "Running Thread 1 - Synchronize(Finished)",
                          "ThreadFinshed Thread 1",
                          std::string(45, '='),
                      }));
}

TEST_F(GsmPollTest, TheRowTheIntakeStoredIsTimedByItsId) {
  // The handler's return value reaches the log: an id of 7 ends the timing line with "(id 7)",
  // where a handler that returns nothing gives "(no screen message)".
  link_.set_process_message([](auto&, auto&, auto&) { return ProcessedSms{.kept = true, .message_id = 7}; });
  modem_.sim_inbox = {Sms("+441111", "one")};
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitIdle());
  ASSERT_GE(gsm_log_.size(), 2u);
  EXPECT_TRUE(gsm_log_[1].ends_with(" after the poll began (id 7)")) << gsm_log_[1];
}

// One refusal for two messages gives one error line and "Deleted 1 of 2": the refused delete does
// not keep the other message on the modem.
TEST_F(GsmPollTest, EveryDeleteTheModemRefusesIsLogged) {
  modem_.sim_inbox = {Sms("+441111", "one"), Sms("+442222", "two")};
  modem_.refused_deletes = 1;
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitIdle());
  const auto lines = console_.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("= Delete-S (Fake Phone 1)  ErrorCode-1301 - Invalid location"), std::string::npos) << lines[0];
  EXPECT_NE(std::find(gsm_log_.begin(), gsm_log_.end(), "Running Thread 1 - Deleted 1 of 2 from SM"), gsm_log_.end());
}

TEST_F(GsmPollTest, TickDuringAPollStillWaitingOnTheModemOnlyLogs) {
  modem_.HoldReads();
  link_.StartPolling();
  loop().advance(5000ms);
  ASSERT_TRUE(loop().run_until([&] { return modem_.holding(); }));
  // This reaches the next tick, at 20000 ms, while the first worker is still held. The tick is
  // neither counted as a poll nor given a second modem; it leaves only the "still assigned" line.
  loop().advance(15000ms);
  EXPECT_EQ(link_.poll_count(), 1);
  EXPECT_EQ(modem_.instances(), 1);
  EXPECT_NE(std::find(gsm_log_.begin(), gsm_log_.end(), "GetTxtTimer - Thread 1 is still assigned"), gsm_log_.end());
}

TEST_F(GsmPollTest, ModemNotReadyEndsThePollWithOnlyItsStateChangeLogged) {
  modem_.ready_code = 3004;
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitIdle());
  // The second poll meets the same code 3004, so the error log stays at one line, while the GSM
  // log shows both polls, each under its own thread number.
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitIdle());
  const auto lines = console_.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("= GSM modem - port not present: Error (3004): not ready"), std::string::npos) << lines[0];
  EXPECT_EQ(gsm_log_, (std::vector<std::string>{"GetTxtTimer - Thread 1 Created", "ThreadFinshed Thread 1",
                                                std::string(45, '='), "GetTxtTimer - Thread 2 Created",
                                                "ThreadFinshed Thread 2", std::string(45, '=')}));
}

TEST_F(GsmPollTest, DeviceThatStopsAnsweringLogsAndAdvisesAResetOncePerOccurrence) {
  modem_.connect_ok = false;
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitIdle());

  const auto lines = console_.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("= SMS.Connect  ErrorCode-1034 - The device does not answer"), std::string::npos)
      << lines[0];
  EXPECT_NE(std::find(gsm_log_.begin(), gsm_log_.end(),
                      "Thread(1) - SMS.Connect  ErrorCode-1034 - The device does not answer"),
            gsm_log_.end());
  ASSERT_EQ(console_.ctx().ui.pending_messages().size(), 1u);
  // A copy is kept because the id is needed for the acknowledgement after another poll has run.
  const auto notice = console_.ctx().ui.pending_messages()[0];
  EXPECT_EQ(notice.text,
            "ZEB Variro if having trouble connecting to your GSM device, please reset the device\n\rYou do not need "
            "to close ZEB Variro for this");
  EXPECT_EQ(notice.kind, "warning");

  // A second poll while the advice is still up does not stack another.
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(console_.ctx().ui.pending_messages().size(), 1u);

  console_.ctx().ui.Acknowledge(notice.id);
  // Acknowledging the message in the UI also clears the advice held by the link, with no poll in
  // between.
  EXPECT_FALSE(link_.reset_advice());
  modem_.connect_ok = true;
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(console_.ctx().ui.pending_messages().empty());
}

TEST_F(GsmPollTest, FailureInsideProcessMessageIsReportedAsARaisedErrorAndNothingIsLost) {
  GsmLink link(console_.ctx(), modem_.factory(),
               [](auto&, auto&, auto&) { throw std::runtime_error("database is locked"); });
  link.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  modem_.sim_inbox = {Sms("+441111", "hello")};
  link.GetTxtTimerTimer();
  // WaitIdle() watches the fixture's link_, which is idle here; the local link running this poll
  // has to be watched itself.
  ASSERT_TRUE(loop().run_until([&] { return !link.modem_busy(); }));
  const auto lines = console_.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("= Thread Error Mesage - database is locked ErrorCode-0 - "), std::string::npos) << lines[0];
  // Deletion depends on the handler finishing: the exception becomes one error line and the
  // message stays stored.
  EXPECT_EQ(modem_.deleted_items(), 0);  // read again at the next poll
}

TEST_F(GsmPollTest, AnSmsTheIntakeCouldNotKeepStaysOnTheModemAndTheOthersGoOn) {
  std::vector<std::string> handed;
  GsmLink link(console_.ctx(), modem_.factory(), [&](auto& sender, auto& text, auto&) {
    handed.push_back(sender + "|" + text);
    // False keeps a message on the modem and true lets it be deleted. "disk full" returns false
    // and "kept" returns true, so both are handed over in order but just one is deleted.
    return text != "disk full";
  });
  link.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  modem_.sim_inbox = {Sms("+441111", "disk full"), Sms("+442222", "kept")};
  link.GetTxtTimerTimer();
  ASSERT_TRUE(loop().run_until([&] { return !link.modem_busy(); }));
  EXPECT_EQ(handed, (std::vector<std::string>{"+441111|disk full", "+442222|kept"}));
  EXPECT_EQ(modem_.deleted_items(), 1);  // the one kept
}

}  // namespace
}  // namespace zeb
