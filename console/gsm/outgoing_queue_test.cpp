// The durable send queue on a real SQLite file: its order, its back-off and
// the hour after which it leaves an SMS to the operator.
#include "console/gsm/outgoing_queue.h"

#include <gtest/gtest.h>

#include "console/testing/test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

class OutgoingQueueTest : public ::testing::Test {
 protected:
  std::vector<std::string> WaitingTexts() {
    std::vector<std::string> texts;
    const SmsGrid waiting = queue_.Waiting();
    for (const SmsRow& row : waiting.rows()) texts.push_back(row.text);
    return texts;
  }

  testing::TestConsole console_;
  OutgoingQueue queue_{console_.db()};
  WallTime now_ = console_.loop().wall_now();
};

TEST_F(OutgoingQueueTest, RowsGoInTheOrderQueuedAndASentOneLeavesTheQueue) {
  const auto first = queue_.Add("+441", "first", now_);
  queue_.Add("+442", "second", now_);
  EXPECT_EQ(WaitingTexts(), (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(queue_.NextDue(now_)->id, first);
  ASSERT_TRUE(queue_.MarkSending(first));
  EXPECT_EQ(queue_.NextDue(now_)->text, "second");  // one being sent is not due again
  queue_.MarkSent(first, now_);
  EXPECT_EQ(WaitingTexts(), std::vector<std::string>{"second"});
  EXPECT_EQ(queue_.PendingCount(), 1);
  EXPECT_FALSE(queue_.Remove(first));  // sent: nothing to remove
}

TEST_F(OutgoingQueueTest, FailuresBackOffTenSecondsThirtySecondsTwoMinutesThenFiveUntilAnHourHasGone) {
  const auto id = queue_.Add("+441", "winner", now_);
  const Millis expected[] = {10s, 30s, 2min, 5min, 5min};
  WallTime at = now_;
  for (const Millis wait : expected) {
    ASSERT_TRUE(queue_.MarkSending(queue_.NextDue(at)->id));
    EXPECT_FALSE(queue_.MarkFailed(id, "refused", at));
    EXPECT_FALSE(queue_.NextDue(at + wait - 1ms).has_value());
    EXPECT_EQ(queue_.NextRetry(), at + wait);
    at += wait;
  }
  // Every five minutes on, until the next try would fall past the hour.
  int tries = static_cast<int>(std::size(expected));
  bool given_up = false;
  while (!given_up) {
    ASSERT_TRUE(queue_.MarkSending(queue_.NextDue(at)->id));
    given_up = queue_.MarkFailed(id, "refused", at);
    ++tries;
    at += 5min;
  }
  EXPECT_LE(at - now_, 65min);
  EXPECT_GE(at - now_, 60min);
  const SmsGrid not_sent = queue_.NotSent();
  ASSERT_EQ(not_sent.count(), 1u);
  EXPECT_TRUE(not_sent.newest().given_up);
  EXPECT_EQ(not_sent.newest().tries, tries);
  EXPECT_EQ(not_sent.newest().error, "refused");
  EXPECT_EQ(queue_.PendingCount(), 0);
  EXPECT_FALSE(queue_.NextRetry().has_value());

  // The operator's retry starts it afresh, at once.
  ASSERT_TRUE(queue_.Retry(id));
  EXPECT_EQ(queue_.NextDue(at)->id, id);
  ASSERT_TRUE(queue_.MarkSending(id));
  EXPECT_FALSE(queue_.MarkFailed(id, "refused", at));
  EXPECT_EQ(queue_.NextRetry(), at + 5min);  // its tries still count
  EXPECT_TRUE(queue_.Remove(id));
  EXPECT_EQ(queue_.NotSent().count(), 0u);
}

TEST_F(OutgoingQueueTest, ARowBeingSentCannotBeRemovedAndOneACrashLeftSendingIsWaitingAgain) {
  const auto id = queue_.Add("+441", "cut off", now_);
  ASSERT_TRUE(queue_.MarkSending(id));
  EXPECT_FALSE(queue_.Remove(id));
  EXPECT_FALSE(queue_.MarkSending(id));

  const std::vector<SmsRow> recovered = queue_.RecoverInterrupted();
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(recovered[0].text, "cut off");
  EXPECT_EQ(queue_.NextDue(now_)->id, id);
  EXPECT_TRUE(queue_.RecoverInterrupted().empty());
}

TEST_F(OutgoingQueueTest, SentRowsGoAfterADayAndNoRowStillToBeSentEverDoes) {
  const auto old_sent = queue_.Add("+441", "sent yesterday", now_);
  ASSERT_TRUE(queue_.MarkSending(old_sent));
  queue_.MarkSent(old_sent, now_);
  const auto failing = queue_.Add("+442", "failing since yesterday", now_);
  ASSERT_TRUE(queue_.MarkSending(failing));
  queue_.MarkFailed(failing, "no network", now_);
  queue_.Add("+443", "waiting since yesterday", now_);
  const WallTime later = now_ + OutgoingQueue::kKeepSent + std::chrono::minutes(1);
  const auto new_sent = queue_.Add("+444", "sent just now", later);
  ASSERT_TRUE(queue_.MarkSending(new_sent));
  queue_.MarkSent(new_sent, later);

  queue_.PruneSent(later);
  std::vector<std::string> left;
  for (const Row& row : console_.db().query("SELECT Msg FROM OutgoingSms ORDER BY id")) {
    left.push_back(row.at(0).as_text());
  }
  EXPECT_EQ(left, (std::vector<std::string>{"failing since yesterday", "waiting since yesterday", "sent just now"}));
}

}  // namespace
}  // namespace zeb
