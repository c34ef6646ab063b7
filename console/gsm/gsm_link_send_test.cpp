// The outgoing queue and the sender under virtual time, with a scripted modem.
#include <gtest/gtest.h>

#include <functional>

#include "console/gsm/gsm_link.h"
#include "console/gsm/testing/fake_modem.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

class GsmSendTest : public ::testing::Test {
 protected:
  GsmSendTest() : link_(console_.ctx(), modem_.factory(), {}) {
    link_.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
    modem_.loop = &console_.loop();
  }
  ~GsmSendTest() override {
    modem_.Release();
    WaitIdle();
  }
  bool WaitHolding() { return loop().run_until([&] { return modem_.holding(); }); }

  VirtualEventLoop& loop() { return console_.loop(); }
  bool WaitIdle() { return loop().run_until([&] { return !link_.modem_busy(); }); }
  bool WaitDrained() {
    return loop().run_until([&] { return link_.queue_count() == 0 && !link_.send_running(); });
  }
  std::vector<std::string> Texts(const std::vector<testing::FakeModemScript::Sent>& sent) {
    std::vector<std::string> texts;
    for (const auto& s : sent) texts.push_back(s.text);
    return texts;
  }
  static std::vector<std::string> GridTexts(const SmsGrid& grid) {
    std::vector<std::string> texts;
    for (const auto& row : grid.rows()) texts.push_back(row.text);
    return texts;
  }
  std::vector<std::string> SentGridTexts() { return GridTexts(link_.SMSSentGrid()); }

  testing::TestConsole console_;
  testing::FakeModemScript modem_;
  GsmLink link_;
};

TEST_F(GsmSendTest, BurstGoesOutInTheOrderQueuedOneIntervalAfterTheFirstWithTheInboxReadBetweenSends) {
  link_.StartPolling();
  link_.QueueSMS("+441111", "first");
  loop().advance(400ms);
  link_.QueueSMS("+442222", "second");
  loop().advance(400ms);
  link_.QueueSMS("+443333", "third");
  // Polling goes on while SMS wait: a burst of replies never stops intake.
  EXPECT_TRUE(link_.polling_enabled());
  EXPECT_EQ(link_.SendMsgGrid().RowCount(), 4u);

  loop().advance(3199ms);  // 3999 ms after the first
  EXPECT_TRUE(modem_.sent().empty());
  EXPECT_FALSE(link_.send_running());

  loop().advance(1ms);
  ASSERT_TRUE(WaitDrained());
  ASSERT_TRUE(WaitIdle());

  // Back to back: the clock has not moved while the three went out.
  EXPECT_EQ(loop().elapsed(), 4000ms);
  EXPECT_EQ(Texts(modem_.sent()), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(modem_.sent()[0].number, "+441111");
  EXPECT_EQ(SentGridTexts(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(link_.SendMsgGrid().RowCount(), 1u);
  // The inbox is read after each send (this modem gives no notices).
  EXPECT_EQ(link_.poll_count(), 3);
  EXPECT_TRUE(link_.polling_enabled());
  EXPECT_EQ(modem_.instances(), 1);  // one connection held for the three SMS and the polls
  EXPECT_EQ(console_.ctx().ui.title(), "ZEB Variro Number - 00000000000");
  EXPECT_FALSE(console_.ctx().ui.busy());
}

TEST_F(GsmSendTest, AnSmsThatArrivesDuringABurstOfRepliesIsReadAfterTheFirstSend) {
  std::vector<std::size_t> sent_when_read;
  link_.set_process_message([&](const std::string&, const std::string&, const std::string&) {
    sent_when_read.push_back(modem_.sent().size());
  });
  link_.StartPolling();
  for (int i = 0; i < 10; ++i) link_.QueueSMS("+44" + std::to_string(1000 + i), "reply " + std::to_string(i));
  modem_.sim_inbox = {{.phone = "+447700900001", .text = "plain message", .time = loop().wall_now(), .locations = {}}};
  loop().advance(4000ms);
  ASSERT_TRUE(WaitDrained());
  ASSERT_FALSE(sent_when_read.empty());
  EXPECT_EQ(sent_when_read.front(), 1u);
  EXPECT_EQ(modem_.sent().size(), 10u);
  ASSERT_TRUE(WaitIdle());
  link_.set_process_message({});
}

TEST_F(GsmSendTest, WithSendSmsOffTheQueueDrainsThroughTheSentListAndNothingReachesTheModem) {
  console_.settings().setup.SendSMS = false;
  link_.QueueSMS("+441111", "one");
  link_.QueueSMS("+442222", "two");
  loop().advance(4000ms);
  ASSERT_TRUE(WaitDrained());
  EXPECT_TRUE(modem_.sent().empty());
  EXPECT_EQ(SentGridTexts(), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(console_.ErrorLogLines().empty());
}

// Every SMS handed to a sender ends in the sent list or, with its error, in
// the failed list, and every one that did not go leaves one error log line.
TEST_F(GsmSendTest, SentAndFailedSmsAreListedApartAndEveryFailureIsLogged) {
  struct Case {
    const char* what;
    std::function<void()> script;
    std::string error;  // empty: sent
  };
  const Case cases[] = {
      {"accepted", [] {}, ""},
      {"refused by the network", [&] { modem_.refused_texts = {"refused by the network"}; },
       "Error (2100): The network refused the SMS - Fake Phone 1 (Thread Send SMS)"},
      {"modem not ready", [&] { modem_.ready_code = modem_.connected_ready_code = 3004; },
       "Modem not ready - Error (3004): SIM PIN required (Thread Send SMS)"},
      {"modem did not connect", [&] { modem_.connect_ok = false; },
       "Modem did not connect - Error (1034): The device does not answer (Thread Send SMS)"},
  };
  for (const Case& c : cases) {
    modem_.refused_texts.clear();
    modem_.ready_code = modem_.connected_ready_code = 0;
    modem_.connect_ok = true;
    c.script();
    const std::size_t failed_before = link_.SMSFailedGrid().count();
    const std::size_t sent_before = link_.SMSSentGrid().count();
    const std::size_t logged_before = console_.ErrorLogLines().size();
    link_.QueueSMS("+441111", c.what);
    loop().advance(4000ms);
    // Looked at before the poll that follows the send reads the modem.
    ASSERT_TRUE(loop().run_until([&] {
      return link_.SMSFailedGrid().count() > failed_before || link_.SMSSentGrid().count() > sent_before;
    })) << c.what;
    const auto lines = console_.ErrorLogLines();
    if (c.error.empty()) {
      EXPECT_EQ(SentGridTexts().back(), c.what);
      EXPECT_EQ(lines.size(), logged_before) << c.what;
    } else {
      EXPECT_EQ(link_.SMSSentGrid().count(), sent_before) << c.what;
      const SmsGrid failed_grid = link_.SMSFailedGrid();
      ASSERT_EQ(failed_grid.count(), failed_before + 1) << c.what;
      const SmsRow& failed = failed_grid.newest();
      EXPECT_EQ(failed.number, "+441111");
      EXPECT_EQ(failed.text, c.what);
      EXPECT_EQ(failed.error, c.error);
      EXPECT_EQ(failed.tries, 1);
      ASSERT_EQ(lines.size(), logged_before + 1) << c.what;
      EXPECT_NE(lines.back().find("= Could not send SMS - " + c.error), std::string::npos) << lines.back();
      // It would be tried again; the operator drops it.
      ASSERT_TRUE(WaitIdle()) << c.what;
      EXPECT_TRUE(link_.RemoveSms(failed.id));
      EXPECT_EQ(link_.SMSFailedGrid().count(), failed_before);
    }
    ASSERT_TRUE(WaitDrained()) << c.what;
    ASSERT_TRUE(WaitIdle()) << c.what;
  }
  EXPECT_EQ(SentGridTexts(), std::vector<std::string>{"accepted"});
}

// A refused SMS is tried again after 10 s and goes once the network takes
// it; meanwhile it holds back no SMS queued after it.
TEST_F(GsmSendTest, AFailedSendIsTriedAgainAfterItsBackOffWithoutHoldingTheRowsBehindIt) {
  modem_.refused_texts = {"winner"};
  link_.QueueSMS("+441111", "winner");
  loop().advance(4000ms);
  ASSERT_TRUE(loop().run_until([&] { return link_.SMSFailedGrid().count() == 1 && !link_.modem_busy(); }));
  EXPECT_EQ(link_.SMSFailedGrid().newest().tries, 1);
  EXPECT_TRUE(link_.RetryTimer().enabled());

  link_.QueueSMS("+442222", "behind it");
  loop().advance(4000ms);
  ASSERT_TRUE(loop().run_until([&] { return link_.SMSSentGrid().count() == 1 && !link_.modem_busy(); }));
  EXPECT_EQ(SentGridTexts(), std::vector<std::string>{"behind it"});

  modem_.refused_texts.clear();  // the network takes SMS again
  loop().advance(5999ms);        // 9999 ms after the failure
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(link_.SMSSentGrid().count(), 1u);
  loop().advance(1ms);
  ASSERT_TRUE(WaitDrained());
  // Tried twice, sent once.
  EXPECT_EQ(Texts(modem_.sent()), (std::vector<std::string>{"winner", "behind it", "winner"}));
  EXPECT_EQ(link_.SMSFailedGrid().count(), 0u);
  EXPECT_EQ(SentGridTexts(), (std::vector<std::string>{"behind it", "winner"}));
}

// The queue is a table: what waits at a stop is sent by the next run, and an
// SMS the stop cut off during its send goes again with a log line, since it
// may have reached the modem.
TEST_F(GsmSendTest, TheQueueOutlivesTheLinkAndAnSmsCutOffDuringItsSendIsLoggedAsPerhapsSent) {
  link_.QueueSMS("+441111", "waiting at the stop");
  link_.QueueSMS("+442222", "being sent at the stop");
  console_.db().execute("UPDATE OutgoingSms SET State = 'sending', Tries = 1 WHERE Msg = 'being sent at the stop'");
  link_.Close();

  GsmLink next_run(console_.ctx(), modem_.factory(), {});
  const auto lines = console_.ErrorLogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("SMS sent again: the console stopped during its send, so it may reach the guest "
                              "twice - +442222 - being sent at the stop"),
            std::string::npos)
      << lines.back();
  next_run.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  loop().advance(4000ms);
  ASSERT_TRUE(loop().run_until([&] { return next_run.queue_count() == 0 && !next_run.modem_busy(); }));
  EXPECT_EQ(Texts(modem_.sent()), (std::vector<std::string>{"waiting at the stop", "being sent at the stop"}));
}

TEST_F(GsmSendTest, QueuedSmsWaitsForARunningPollRetryingEveryInterval) {
  modem_.HoldReads();
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(WaitHolding());
  link_.QueueSMS("+441111", "waits");

  loop().advance(4000ms);
  loop().advance(4000ms);
  EXPECT_TRUE(modem_.sent().empty());
  EXPECT_TRUE(link_.SendSMSTimer().enabled());

  modem_.Release();
  // It goes as soon as the poll has let go of the modem.
  ASSERT_TRUE(WaitDrained());
  EXPECT_EQ(Texts(modem_.sent()), std::vector<std::string>{"waits"});
  EXPECT_EQ(loop().elapsed(), 8000ms);
}

TEST_F(GsmSendTest, SmsQueuedDuringASendIsSentAndTheSentOneIsNotRepeated) {
  modem_.HoldSends();
  link_.QueueSMS("+441111", "first");
  loop().advance(4000ms);
  ASSERT_TRUE(WaitHolding());
  link_.QueueSMS("+442222", "queued meanwhile");
  modem_.Release();
  ASSERT_TRUE(WaitDrained());
  EXPECT_EQ(Texts(modem_.sent()), (std::vector<std::string>{"first", "queued meanwhile"}));
  ASSERT_TRUE(WaitIdle());
  // The send timer started by the second SMS finds nothing left to send.
  loop().advance(4000ms);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(modem_.sent().size(), 2u);
}

}  // namespace
}  // namespace zeb
