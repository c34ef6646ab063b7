/*
 * Exercises the moderation actions on a test console's database, through a whole Moderation object
 * so that counts and rotation take part. The fixture plugs in a recording SMS outbox, installs the
 * subsystem and adds one guest; each test then inserts message rows, calls the queue and reads
 * back row states, replies or counts. Tests that check the counts after an action run the loop's
 * pending work first, because the refresh is not done inside the action.
 */
#include "console/moderation/moderation_queue.h"

#include <gtest/gtest.h>

#include "common/encoder/stored_text.h"
#include "console/moderation/moderation.h"
#include "console/moderation/testing/message_rows.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using Outcome = ModerationQueue::Outcome;
using testing::InsertGuest;
using testing::InsertMessage;
using testing::IsBanned;
using testing::MessageRow;
using testing::MsgOf;
using testing::StateOf;

// The sender as the tables hold it; replies are expected to carry the decoded number instead.
const std::string kGuest = EncodeStoredText("+447700900123");

// Notes whether the sender was already banned when each reply was queued.
struct BanAwareOutbox final : SmsOutbox {
  explicit BanAwareOutbox(Database& d) : db(d) {}
  void QueueSMS(const std::string& recipient, const std::string& text) override {
    // The ban flag is read at the moment of queuing, which turns the order of reply and ban into
    // something a test can check afterwards.
    sent.push_back({recipient, text, IsBanned(db, kGuest)});
  }
  struct Sent {
    std::string recipient, text;
    bool sender_banned_already;
  };
  Database& db;
  std::vector<Sent> sent;
};

struct RecordingWordFilter final : WordFilterEditor {
  void AddFilteredWord(const std::string& word) override { filtered.push_back(word); }
  void AddSafeWord(const std::string& word) override { safe.push_back(word); }
  std::vector<std::string> filtered, safe;
};

class ModerationQueueTest : public ::testing::Test {
 protected:
  ModerationQueueTest() : outbox_(tc_.db()) {
    tc_.ctx().with.sms = &outbox_;
    moderation_ = std::make_unique<Moderation>(tc_.ctx());
    // Install publishes the counts through ctx.with, so the queue's refresh requests reach
    // moderation_->counts.
    moderation_->Install();
    // The ban is an UPDATE, so the guest must already exist for IsBanned to turn true.
    InsertGuest(tc_.db(), kGuest, "Bob");
  }
  ModerationQueue& queue() { return moderation_->queue; }
  // State is left at the helper's default, which is "Auth", so the row counts as waiting.
  std::int64_t Waiting(const std::string& msg, const std::string& user = "Bob") {
    return InsertMessage(tc_.db(), {.Number = kGuest, .User = user, .Msg = msg}, tc_.loop().wall_now());
  }
  // Three different texts let a test tell from the outbox which action replied.
  void AllRepliesOn() {
    SetupOptions& o = tc_.options();
    o.SendAuthorisedMsg = o.SendDisregardMsg = o.SendBannedMsg = true;
    o.AuthorisedSMSMsg = "Thanks, it will be on screen";
    o.DisregardSMSMsg = "Not this time";
    o.BannedSMSMsg = "You are banned";
  }

  // The declaration order matters: outbox_ is built from the database of tc_, and moderation_ is
  // destroyed first, while the context its destructor reads still exists.
  testing::TestConsole tc_;
  BanAwareOutbox outbox_;
  std::unique_ptr<Moderation> moderation_;
};

TEST_F(ModerationQueueTest, NoActionWorksOnAMessageWithoutTextOrSender) {
  // With every reply switched on, the empty outbox at the end proves that refusals send nothing,
  // and not merely that the switches were off.
  AllRepliesOn();
  const std::int64_t no_text = Waiting("");
  const std::int64_t no_sender = Waiting("hello", "");
  // This row exists but is not in "Auth", so it must give the same kGone as the unknown id 9999.
  const std::int64_t stacked = InsertMessage(tc_.db(), {.State = "Stack"}, tc_.loop().wall_now());
  struct Case {
    std::int64_t id;
    Outcome outcome;
  };
  // A row that is no longer waiting (acted on elsewhere) is told apart.
  for (const Case& c : {Case{no_text, Outcome::kNoSelection}, Case{no_sender, Outcome::kNoSelection},
                        Case{stacked, Outcome::kGone}, Case{9999, Outcome::kGone}}) {
    // The three actions run on the same row one after another, which gives equal outcomes only
    // because a refusal leaves the row untouched.
    EXPECT_EQ(queue().Authorise(c.id), c.outcome) << c.id;
    EXPECT_EQ(queue().Disregard(c.id), c.outcome) << c.id;
    EXPECT_EQ(queue().BanUser(c.id), c.outcome) << c.id;
  }
  EXPECT_EQ(StateOf(tc_.db(), no_text), "Auth");
  EXPECT_EQ(StateOf(tc_.db(), no_sender), "Auth");
  EXPECT_EQ(StateOf(tc_.db(), stacked), "Stack");
  EXPECT_TRUE(outbox_.sent.empty());
  EXPECT_FALSE(IsBanned(tc_.db(), kGuest));
}

TEST_F(ModerationQueueTest, AuthoriseWithTheEditorEmptiedIsRefused) {
  const std::int64_t id = Waiting("hello");
  // The edit is judged in place of the stored "hello", and blanks alone count as empty. The stored
  // text and state must both survive the refusal.
  EXPECT_EQ(queue().Authorise(id, "   "), Outcome::kNoSelection);
  EXPECT_EQ(StateOf(tc_.db(), id), "Auth");
  EXPECT_EQ(MsgOf(tc_.db(), id), "hello");
}

TEST_F(ModerationQueueTest, EditedThenAuthorisedTextIsWhatReachesTheScreen) {
  const std::int64_t id = Waiting("helo evryone");
  ASSERT_EQ(queue().Authorise(id, "hello everyone"), Outcome::kDone);
  EXPECT_EQ(StateOf(tc_.db(), id), "Stack");

  // One rotation step brings the stacked row to the screen list, so this checks that the edit was
  // stored and not just accepted.
  moderation_->rotation.CheckAndUpdate();
  EXPECT_EQ(tc_.ctx().displayed.entry(1).Msg, "hello everyone");
}

TEST_F(ModerationQueueTest, DisregardDeletesTheMessageAndAnEditIsLostWithIt) {
  const std::int64_t id = Waiting("original");
  // The operator's edit never leaves the page unless Authorise carries it.
  ASSERT_EQ(queue().Disregard(id), Outcome::kDone);
  // StateOf gives an empty string when the row no longer exists.
  EXPECT_EQ(StateOf(tc_.db(), id), "");
  EXPECT_TRUE(queue().StackRows().empty());
  EXPECT_TRUE(queue().AwaitingRows().empty());
}

TEST_F(ModerationQueueTest, BanQueuesTheBannedReplyToTheDecodedNumberBeforeTheBan) {
  tc_.options().SendBannedMsg = true;
  tc_.options().BannedSMSMsg = "You are banned";
  const std::int64_t id = Waiting("rude");

  ASSERT_EQ(queue().BanUser(id), Outcome::kDone);

  ASSERT_EQ(outbox_.sent.size(), 1u);
  EXPECT_EQ(outbox_.sent[0].recipient, "+447700900123");
  EXPECT_EQ(outbox_.sent[0].text, "You are banned");
  // Together with the next check this fixes the order: not banned when the reply was queued,
  // banned once BanUser has returned.
  EXPECT_FALSE(outbox_.sent[0].sender_banned_already);
  EXPECT_TRUE(IsBanned(tc_.db(), kGuest));
  EXPECT_EQ(StateOf(tc_.db(), id), "");
}

TEST_F(ModerationQueueTest, OnlyTheActionsWhoseSwitchIsOnReply) {
  tc_.options().SendBannedMsg = true;
  tc_.options().BannedSMSMsg = "banned";
  // Only the ban's switch is on here, so the other two actions must succeed without a reply.
  ASSERT_EQ(queue().Authorise(Waiting("a")), Outcome::kDone);
  ASSERT_EQ(queue().Disregard(Waiting("b")), Outcome::kDone);
  EXPECT_TRUE(outbox_.sent.empty());

  AllRepliesOn();
  tc_.options().DisregardSMSMsg = "";  // an empty text is sent as it stands
  ASSERT_EQ(queue().Authorise(Waiting("c")), Outcome::kDone);
  ASSERT_EQ(queue().Disregard(Waiting("d")), Outcome::kDone);
  // The two earlier messages add nothing later: the outbox holds just the replies to "c" and "d",
  // in the order of the actions.
  ASSERT_EQ(outbox_.sent.size(), 2u);
  EXPECT_EQ(outbox_.sent[0].text, "Thanks, it will be on screen");
  EXPECT_EQ(outbox_.sent[1].text, "");
  EXPECT_EQ(outbox_.sent[1].recipient, "+447700900123");
}

TEST_F(ModerationQueueTest, SecondMessageOfABannedSenderCanStillBeAuthorised) {
  const std::int64_t first = Waiting("first");
  const std::int64_t second = Waiting("second");
  ASSERT_EQ(queue().BanUser(first), Outcome::kDone);

  // The ban deletes the one message it was called for; the sender's second message is still
  // listed.
  ASSERT_EQ(queue().AwaitingRows().size(), 1u);
  EXPECT_EQ(StateOf(tc_.db(), second), "Auth");
  // Authorise does not look at the sender's ban, so the message moves on as usual.
  EXPECT_EQ(queue().Authorise(second), Outcome::kDone);
  EXPECT_EQ(StateOf(tc_.db(), second), "Stack");
}

TEST_F(ModerationQueueTest, OperatorMessageBackInModerationAfterARestartIsHandledWithoutAReply) {
  AllRepliesOn();
  const std::int64_t id = InsertMessage(tc_.db(), {.Number = "DJ", .User = "DJ", .Msg = "last orders"},
                                        tc_.loop().wall_now());
  EXPECT_EQ(queue().Disregard(id), Outcome::kDone);
  EXPECT_EQ(StateOf(tc_.db(), id), "");
  EXPECT_TRUE(outbox_.sent.empty());
  // A reply that failed inside the guarded call could also leave the outbox empty; the empty error
  // log shows that it was skipped before the number was decoded.
  EXPECT_TRUE(tc_.ErrorLogLines().empty());
}

TEST_F(ModerationQueueTest, DeleteStackMessageRemovesOnlyAStackedRow) {
  const std::int64_t waiting = Waiting("waiting");
  const std::int64_t stacked = InsertMessage(tc_.db(), {.State = "Stack"}, tc_.loop().wall_now());
  // The row exists, but its state is "Auth", and the delete matches only "Stack".
  EXPECT_FALSE(queue().DeleteStackMessage(waiting));
  EXPECT_FALSE(queue().DeleteStackMessage(9999));
  // RefreshNow updates the view at once and gives the starting figure of 1; the refresh after the
  // delete needs the loop to run.
  moderation_->counts.RefreshNow();
  EXPECT_EQ(moderation_->counts.view().stack, 1);
  EXPECT_TRUE(queue().DeleteStackMessage(stacked));
  tc_.loop().run_pending();
  EXPECT_EQ(StateOf(tc_.db(), stacked), "");
  EXPECT_EQ(StateOf(tc_.db(), waiting), "Auth");
  EXPECT_EQ(moderation_->counts.view().stack, 0);
}

TEST_F(ModerationQueueTest, QuickWordFieldsUseTheWordFilter) {
  EXPECT_FALSE(queue().AddSafeWord("class"));  // no word filter running
  RecordingWordFilter filter;
  // The filter is set after the queue was built, which works because the queue looks the pointer
  // up on each call.
  tc_.ctx().with.word_filter = &filter;
  EXPECT_TRUE(queue().AddSafeWord("class"));
  EXPECT_TRUE(queue().AddFilteredWord("ass"));
  EXPECT_EQ(filter.safe, std::vector<std::string>{"class"});
  EXPECT_EQ(filter.filtered, std::vector<std::string>{"ass"});
}

TEST_F(ModerationQueueTest, EveryActionRefreshesTheCountsAndTellsPages) {
  const std::int64_t id = Waiting("hello");
  // Brings the counts to a known state first; clearing the notices afterwards leaves only those
  // caused by Authorise for the checks below.
  moderation_->counts.RefreshCounts();
  tc_.loop().run_pending();
  EXPECT_EQ(moderation_->counts.view().awaiting, 1);
  tc_.notifier().notices.clear();

  ASSERT_EQ(queue().Authorise(id), Outcome::kDone);
  tc_.loop().run_pending();
  EXPECT_EQ(moderation_->counts.view().awaiting, 0);
  EXPECT_EQ(moderation_->counts.view().stack, 1);
  EXPECT_TRUE(tc_.notifier().Saw("auth"));
  EXPECT_TRUE(tc_.notifier().Saw("stack"));
  EXPECT_TRUE(tc_.notifier().Saw("counts"));
  // Authorising moves the row to the stack only; the screen list changes when the rotation takes
  // the message.
  EXPECT_FALSE(tc_.notifier().Saw("displayed"));
}

}  // namespace
}  // namespace zeb
