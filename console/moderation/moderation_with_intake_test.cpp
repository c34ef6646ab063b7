// The moderation subsystem fed by the real intake: SMS through
// ProcessMessage, the operator's actions, the rotation under virtual time.
#include <gtest/gtest.h>

#include "console/intake/testing/intake_test_console.h"
#include "console/moderation/moderation.h"

namespace zeb {
namespace {

constexpr const char* kPhone = "+447700900001";

// Wires a Moderation to the intake of one test console. Install and RegisterDispatch both run in
// the constructor, before a test can send its first SMS, so keyword texts find their handlers.
// console_ is declared before moderation_ because moderation_ is built on its context; it is also
// destroyed after it.
class ModerationWithIntakeTest : public ::testing::Test {
 protected:
  ModerationWithIntakeTest() : moderation_(console_.ctx()) {
    moderation_.Install();
    moderation_.RegisterDispatch(console_.intake.dispatch());
  }
  // Takes one SMS from kPhone through the intake and then runs the loop. The second step matters
  // because RefreshCounts only posts its work: without it, counts.view() and the notices would
  // still be those from before the message.
  void Sms(const std::string& text, const std::string& time = "01/02/2024 21:00:00") {
    console_.intake.ProcessMessage(kPhone, text, time);
    console_.loop().run_pending();  // the end of the hand-over's loop turn
  }

  testing::IntakeTestConsole console_;
  Moderation moderation_;
};

TEST_F(ModerationWithIntakeTest, ArrivingMessageWaitsForTheOperatorAndPagesAreTold) {
  // Notices from the set-up are dropped, so the "auth" notice checked below can come only from
  // this SMS.
  console_.notifier().notices.clear();
  Sms("Hello bar");
  const auto rows = moderation_.queue.AwaitingRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["Msg"].as_text(), "Hello bar");
  EXPECT_TRUE(console_.notifier().Saw("auth"));
  EXPECT_EQ(moderation_.counts.view().auth_caption, " Authorise Messages (1) ");
  EXPECT_EQ(console_.ctx().ui.Label("info"), "Total Users: 1");
}

TEST_F(ModerationWithIntakeTest, AuthorisedGuestMessagesReachTheScreenOldestFirst) {
  for (const char* text : {"one", "two", "three"}) Sms(text);
  for (const Row& row : moderation_.queue.AwaitingRows())
    ASSERT_EQ(moderation_.queue.Authorise(row["id"].as_int()), ModerationQueue::Outcome::kDone);

  // The first arrival started the rotation; the output timer restarts it
  // from its first tick (8 s) on.
  moderation_.rotation.Start();
  // The checks fall 5, 13 and 18 seconds of virtual time after Start. Entry 1 is the newest
  // message on the screen, and showing "two" moves "one" down to entry 2.
  console_.loop().advance(Millis(5000));
  EXPECT_EQ(console_.ctx().displayed.entry(1).Msg, "one");
  console_.loop().advance(Millis(8000));
  EXPECT_EQ(console_.ctx().displayed.entry(1).Msg, "two");
  EXPECT_EQ(console_.ctx().displayed.entry(2).Msg, "one");
  console_.loop().advance(Millis(5000));
  EXPECT_EQ(console_.ctx().displayed.entry(1).Msg, "three");
  EXPECT_EQ(moderation_.counts.view().stack, 0);
}

TEST_F(ModerationWithIntakeTest, BannedSendersLaterMessagesAreRefusedButTheWaitingOneStays) {
  Sms("first");
  Sms("second");
  const auto rows = moderation_.queue.AwaitingRows();
  ASSERT_EQ(rows.size(), 2u);
  // The ban takes the chosen row, "first", out of the queue. "second", from the same number, keeps
  // waiting and can still be authorised below, while "third" arrives after the ban and never gets
  // in.
  ASSERT_EQ(moderation_.queue.BanUser(rows[0]["id"].as_int()), ModerationQueue::Outcome::kDone);
  Sms("third");
  const auto left = moderation_.queue.AwaitingRows();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["Msg"].as_text(), "second");
  EXPECT_EQ(moderation_.queue.Authorise(left[0]["id"].as_int()), ModerationQueue::Outcome::kDone);
}

TEST_F(ModerationWithIntakeTest, KeywordTextsGoToTheirRequestListsOnce) {
  Sms("Birthday Tom is 30");
  Sms("Birthday Tom is 30", "01/02/2024 21:01:00");  // the same text later: not listed again
  Sms("request Dancing Queen");
  Sms("PM great night");
  // The directory is asked with the encoded form of the number, not with the number as it came in.
  const std::string name = console_.intake.users().Get_UserName(EncodeStoredText(kPhone));
  ASSERT_EQ(moderation_.requests.size(RequestListKind::kBirthday), 1u);
  // rfind with position 0 tests for a prefix, because the time that ends the entry is left open
  // here. The two blanks after the dash are the template's own and the one that followed the
  // keyword.
  EXPECT_EQ(moderation_.requests.items(RequestListKind::kBirthday)[0].text.rfind("From: " + name + " -  Tom is 30 - ", 0),
            0u);
  EXPECT_EQ(moderation_.requests.size(RequestListKind::kRequest), 1u);
  EXPECT_EQ(moderation_.requests.size(RequestListKind::kPrivate), 1u);
  EXPECT_TRUE(moderation_.queue.AwaitingRows().empty());
  // One birthday, one request and one private message make 3; the repeated birthday text adds
  // nothing.
  EXPECT_EQ(moderation_.counts.view().operator_caption, " Operator Messages (3) ");
}

TEST_F(ModerationWithIntakeTest, OperatorMessageSkipsModerationAndCarriesTheOperatorName) {
  ASSERT_TRUE(moderation_.operator_messages.SetOperatorName("DJ Mike"));
  moderation_.operator_messages.PostMessage("Last orders", false);
  EXPECT_TRUE(moderation_.queue.AwaitingRows().empty());
  const auto stacked = moderation_.queue.StackRows();
  ASSERT_EQ(stacked.size(), 1u);
  // The Number column holds the fixed sender "DJ" that PostMessage passes, while the User column
  // shows the name set above.
  EXPECT_EQ(stacked[0]["Number"].as_text(), "DJ");
  EXPECT_EQ(stacked[0]["User"].as_text(), "DJ Mike");
}

}  // namespace
}  // namespace zeb
