// The bulk sender's window against gammu's dummy phone (the virtual modem),
// a real SQLite database and a real worker thread, on a virtual loop.
#include "bulksender/engine/bulk_sender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "bulksender/testing/test_home.h"
#include "common/loop/virtual_event_loop.h"
#include "common/modem/gammu_modem.h"
#include "common/modem/port_lock.h"

namespace zeb {
namespace {

using testing::BulkTestHome;

// Each test gets its own data home, loop and sender, so nothing carries over between tests. A test
// fills home_ first and then calls sender(), whose first call builds the window and runs Start();
// groups added later need RefreshLists() before they show.
class BulkSenderTest : public ::testing::Test {
 protected:
  // SelectSession refuses a name the picker does not offer, so both sessions must be stored before
  // Start() reads the list.
  BulkSenderTest() {
    home_.AddSession("Friday");
    home_.AddSession("Saturday");
  }

  // Built on first use, so that a test can still add guests and settings before Start() reads
  // them. Later calls return the same object, keeping its selection and any aborted run.
  BulkSender& sender() {
    if (!sender_) {
      sender_ = std::make_unique<BulkSender>(
          loop_, home_.db(),
          BulkSenderOptions{.home = home_.root(),
                            .modem_factory = gammu_modem_factory(home_.root()),
                            .list_ports = [] { return std::vector<std::string>{"virtual"}; },
                            .start = MakeLocalTime(2024, 3, 8, 21, 5)},
          [this] {
            // on_change_ is looked up at every call, so a test can set or clear it after the
            // sender exists. The check is needed because calling an empty std::function throws.
            if (on_change_) on_change_();
          });
      sender_->Start();
    }
    return *sender_;
  }

  // Send() and Resume() return while the worker is still busy, and its steps take effect only when
  // this thread turns the loop. Tests wrap the call in ASSERT_TRUE so that a run that never ends
  // stops the test there.
  bool WaitIdle() {
    return loop_.run_until([&] { return !sender().view().sending; });
  }

  // EXPECT_EQ records a wrong count but lets the function go on, so an empty list yields a default
  // record instead of calling front() on nothing.
  SendLogRecord OnlyLog() {
    const auto names = sender().LogNames();
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? SendLogRecord{} : *sender().ReadLog(names.front());
  }

  // Members are destroyed in reverse order: sender_ must stay last, because it holds references to
  // the loop and the database and its callback reads on_change_.
  BulkTestHome home_;
  VirtualEventLoop loop_;
  std::function<void()> on_change_;
  std::unique_ptr<BulkSender> sender_;
};

TEST_F(BulkSenderTest, AllSendsToEveryGuestWhoIsNotBannedAndLogsTheRun) {
  home_.AddGuests(3, "Friday");
  // Added last and in another session, so it shows both that "** All **" crosses sessions and that
  // the order follows the rows. With the banned guest left out, 3 + 1 = 4 numbers are found.
  home_.AddGuest({.number = "+447700999999", .session = "Saturday"});
  home_.AddGuest({.number = "+447700888888", .banned = true});

  sender().SelectSession("** All **", {});
  EXPECT_EQ(sender().view().numbers_found, "Numbers Found : 4");
  EXPECT_EQ(sender().view().message, " TxT STOP Opt Out");
  EXPECT_TRUE(sender().view().send_enabled);

  sender().Send("Free shots at the bar!");
  EXPECT_TRUE(sender().view().abort_enabled);
  EXPECT_FALSE(sender().view().selection_enabled);
  ASSERT_TRUE(WaitIdle());

  EXPECT_EQ(home_.SentNumbers(), (std::vector<std::string>{"+447700910001", "+447700910002", "+447700910003",
                                                           "+447700999999"}));
  EXPECT_EQ(home_.phone().sent_messages().front().text, "Free shots at the bar!");
  EXPECT_EQ(sender().view().counts, "4/4 Sent     0/4 Failed");
  EXPECT_EQ(sender().view().status, "Disconnected");
  EXPECT_TRUE(sender().view().send_enabled);
  EXPECT_FALSE(sender().view().abort_enabled);
  EXPECT_EQ(sender().view().modem, ModemInformation{}) << "the labels are cleared after the run";
  EXPECT_EQ(OnlyLog(), (SendLogRecord{.message = "Free shots at the bar!", .session = "** All **", .total = 4,
                                      .sent = 4, .failed = 0}));
}

TEST_F(BulkSenderTest, ADateRangeThatSelectsNobodyLeavesNothingToSend) {
  home_.AddGuests(2);
  using namespace std::chrono;
  sender().SelectSession("Friday", {});
  // Sending has to be possible first; otherwise the check after the empty range would prove
  // nothing.
  ASSERT_TRUE(sender().view().send_enabled);
  // The start, 10 March, lies after the end, 1 March. No date is BETWEEN those bounds, so the
  // result is empty whenever the guests joined.
  sender().UpdateDateSearch({.enabled = true, .field = DateField::Joined, .from = 2024y / March / 10,
                             .to = 2024y / March / 1});
  EXPECT_EQ(sender().view().numbers_found, "Numbers Found : 0");
  EXPECT_EQ(sender().view().status, "No. of numbers: 0");
  EXPECT_FALSE(sender().view().send_enabled);
  EXPECT_EQ(sender().view().message, "");
}

TEST_F(BulkSenderTest, AGroupSendIncludesBannedMembers) {
  home_.AddGuest({.number = "+441111"});
  home_.AddGuest({.number = "+442222", .banned = true});
  home_.AddGroup("Quiz", {"+441111", "+442222"});
  // The opt-out text is built from this keyword, a space and the group name, which gives "Bye
  // Quiz" between the quotes.
  home_.zebconf().write("SETUP", "LeaveGroup", "Bye");
  sender().RefreshLists();
  EXPECT_EQ(sender().view().groups, std::vector<std::string>{"Quiz"});

  sender().SelectGroup("Quiz");
  EXPECT_EQ(sender().view().message, "TXT \"Bye Quiz\" 2STOP");
  EXPECT_EQ(sender().view().session_picker, "Select Session Name");
  sender().Send(sender().view().message);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(home_.SentNumbers(), (std::vector<std::string>{"+441111", "+442222"}));
  EXPECT_EQ(OnlyLog().session, "") << "no session was chosen this run";
}

// An existing group without members gives an empty list, while an unknown name gives nullopt and
// is thrown as an error. Friday is selected first so that there is a message to keep and an
// enabled button to turn off.
TEST_F(BulkSenderTest, AGroupWithoutMembersSendsNobodyAndKeepsTheMessage) {
  home_.AddGuests(2);
  home_.AddGroup("Empty", {});
  sender().RefreshLists();
  sender().SelectSession("Friday", {});
  sender().SelectGroup("Empty");
  EXPECT_FALSE(sender().view().send_enabled);
  EXPECT_EQ(sender().view().message, " TxT STOP Opt Out");
  EXPECT_EQ(sender().view().numbers_found, "Numbers Found : 0");
  EXPECT_THROW(sender().SelectGroup("Nobody"), BulkInputError);
}

TEST_F(BulkSenderTest, AbortAfterThreeOfTenThenResumeSendsTheOtherSevenOnly) {
  const auto numbers = home_.AddGuests(10);
  sender().SelectSession("Friday", {});
  // The callback runs on the loop thread, so Abort() is legal here. It is requested as the third
  // success is shown, before the fourth recipient starts, hence three numbers sent and numbers[3]
  // in the note. The sending check keeps it from firing again once the run has ended with the
  // count still at 3.
  on_change_ = [this] {
    if (sender().view().sent == 3 && sender().view().sending) sender().Abort();
  };
  sender().Send("Last orders");
  ASSERT_TRUE(WaitIdle());
  // Must be cleared before Resume(): the resumed run carries its count on from 3, which could meet
  // the condition again and abort it.
  on_change_ = nullptr;

  EXPECT_EQ(home_.SentNumbers(), std::vector<std::string>(numbers.begin(), numbers.begin() + 3));
  EXPECT_EQ(sender().view().abort_note, "Aborted at : " + numbers[3]);
  SendLogRecord log = OnlyLog();
  EXPECT_EQ(log.total, 10);
  EXPECT_EQ(log.sent + log.failed, 3);
  ASSERT_TRUE(sender().view().resume_available);
  EXPECT_EQ(sender().view().resume_remaining, 7u);

  sender().Resume();
  ASSERT_TRUE(WaitIdle());
  // The phone keeps the messages of both runs, so equality with the full list proves that the 3
  // and the 7 neither overlap nor leave a gap.
  EXPECT_EQ(home_.SentNumbers(), numbers) << "everybody once, in order";
  EXPECT_FALSE(sender().view().resume_available);
  EXPECT_EQ(sender().view().counts, "10/10 Sent     0/10 Failed");
  // OnlyLog() also checks that the resumed run did not leave a second log; the one log now covers
  // all 10 recipients.
  log = OnlyLog();
  EXPECT_EQ(log.total, 10);
  EXPECT_EQ(log.sent, 10);
}

TEST_F(BulkSenderTest, SendAfterAnAbortStartsFromTheFirstRowAndTwoRunsLeaveOneLog) {
  const auto numbers = home_.AddGuests(4);
  sender().SelectSession("Friday", {});
  on_change_ = [this] {
    if (sender().view().sent == 1 && sender().view().sending) sender().Abort();
  };
  sender().Send("one");
  ASSERT_TRUE(WaitIdle());
  on_change_ = nullptr;
  sender().Send("two");
  ASSERT_TRUE(WaitIdle());

  const auto sent = home_.SentNumbers();
  // One message from the aborted run plus four from the new one. The first guest therefore appears
  // twice, and the comparison below skips the first entry to see the second run alone.
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(sent.begin() + 1, sent.end()), numbers);
  EXPECT_FALSE(sender().view().resume_available) << "a new send drops the aborted one";
  EXPECT_EQ(OnlyLog(), (SendLogRecord{.message = "two", .session = "Friday", .total = 4, .sent = 4, .failed = 0}));
}

TEST_F(BulkSenderTest, AFailedRecipientIsCountedAndLoggedAndTheRunGoesOn) {
  // The undecodable row goes between two good ones, so the last number arriving shows that the run
  // went on past the failure.
  home_.AddGuest({.number = "+441111"});
  // A row whose stored form does not decode (written by hand or by an old import).
  home_.db().execute("INSERT INTO Numbers (UserNumber, SessionName, Banned) VALUES ('DJ', 'Friday', 0)");
  home_.AddGuest({.number = "+443333"});
  sender().SelectSession("Friday", {});
  sender().Send("hello");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(home_.SentNumbers(), (std::vector<std::string>{"+441111", "+443333"}));
  EXPECT_EQ(sender().view().counts, "2/3 Sent     1/3 Failed");
  const SendLogRecord log = OnlyLog();
  EXPECT_EQ(log.failed, 1);
  ASSERT_EQ(log.failures.size(), 1u);
  // Only the stored form and the separator are fixed here; the reason after them is left open.
  EXPECT_TRUE(log.failures[0].starts_with("DJ - ")) << log.failures[0];
}

TEST_F(BulkSenderTest, APortAnotherProgramDrivesIsRefusedWithAClearMessage) {
  home_.AddGuests(2);
  sender().SelectSession("Friday", {});
  PortLock console;  // as the console's poller holds it while it polls
  VirtualModemFolder(VirtualModemFolder::default_root(home_.root())).prepare();
  // The lock is taken on the same virtual modem folder the sender will open, and it is held until
  // release() below, so the whole first run meets a busy port.
  ASSERT_TRUE(console.acquire(VirtualModemFolder::default_root(home_.root()).string()));

  sender().Send("hello");
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(home_.SentNumbers().empty());
  EXPECT_NE(sender().alerts().last_text().find("in use by another program"), std::string::npos)
      << sender().alerts().last_text();
  EXPECT_TRUE(sender().LogNames().empty()) << "nothing was sent, so no log";
  EXPECT_TRUE(sender().view().send_enabled) << "the window recovers";

  console.release();
  // The selection survives the refused run, so the same two guests are sent to without picking the
  // session again.
  sender().Send("hello");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(home_.SentNumbers().size(), 2u);
}

TEST_F(BulkSenderTest, InputTheWindowRefuses) {
  home_.AddGuests(1);
  sender().SelectSession("Friday", {});
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {{"", "You must add a message!"},
               {"    ", "You must add a message!"},
               {std::string(161, 'x'), "The text message can hold 160 characters at most."}};
  for (const Case& c : cases) {
    try {
      sender().Send(c.text);
      // Reached only when Send() did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const BulkInputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_THROW(sender().SelectSession("Sunday", {}), BulkInputError) << "not offered";
  EXPECT_THROW(sender().Resume(), BulkInputError);
  EXPECT_FALSE(sender().view().sending);
}

TEST_F(BulkSenderTest, NoPortStoredIsToldAsSuch) {
  home_.AddGuests(1);
  // Without the key the settings reader returns nullopt. Send() still accepts the text, and the
  // problem arrives as an alert once the run has ended.
  home_.zebconf().erase_key("SETUP", "ComPort");
  sender().SelectSession("Friday", {});
  sender().Send("hello");
  ASSERT_TRUE(WaitIdle());
  EXPECT_NE(sender().alerts().last_text().find("No serial port is set"), std::string::npos)
      << sender().alerts().last_text();
}

}  // namespace
}  // namespace zeb
