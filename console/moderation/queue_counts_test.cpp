/*
 * Checks the captions and statistics, which pages are told of a change, and when a refresh takes
 * place. Rows are written straight to the Messages table, so the counts have to find them by
 * themselves. Tests use RefreshNow for an immediate result, or RefreshCounts followed by a run of
 * the loop for the deferred one.
 */
#include "console/moderation/queue_counts.h"

#include <gtest/gtest.h>

#include "console/moderation/moderation.h"
#include "console/moderation/testing/message_rows.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using testing::InsertMessage;

class QueueCountsTest : public ::testing::Test {
 protected:
  QueueCountsTest() : moderation_(tc_.ctx()) { moderation_.Install(); }
  // Adds a row in the given state without asking for a refresh; the test decides when that
  // happens.
  void Insert(const char* state) { InsertMessage(tc_.db(), {.State = state}, tc_.loop().wall_now()); }

  testing::TestConsole tc_;
  Moderation moderation_;
};

TEST_F(QueueCountsTest, CaptionsKeepTheirBlanks) {
  moderation_.counts.RefreshNow();
  const QueueCountsView& v = moderation_.counts.view();
  EXPECT_EQ(v.auth_caption, " Authorise Messages (0) ");
  EXPECT_EQ(v.stack_caption, " Message Stack (0) ");
  EXPECT_EQ(v.operator_caption, " Operator Messages (0) ");
  EXPECT_EQ(v.birthday_caption, " Birthday Requests (0) ");
  EXPECT_EQ(v.request_caption, " Requests (0) ");
  EXPECT_EQ(v.private_caption, " Private Messages (0) ");
  EXPECT_EQ(tc_.ctx().ui.Label("info"), "Total Users: 0");
}

TEST_F(QueueCountsTest, SystemStatsShowEveryCounterInOrder) {
  // The "Authorised" row is on the screen list and must not show up in any of the figures below.
  for (const char* state : {"Auth", "Auth", "Stack", "Authorised"}) Insert(state);
  moderation_.requests.AddBirthdayRequest("From: A - x");
  moderation_.requests.AddRequest("From: B - y");
  moderation_.requests.AddRequest("From: C - z");
  moderation_.requests.AddPrivateMessage("From: D - w");
  // The message count is the one session counter not set here, as the four Add calls above have
  // already raised it.
  SessionCounters& c = tc_.ctx().counters;
  c.UserCount = 40;
  c.SessionNewUsers = 3;
  c.SessionVoteCount = 7;
  c.SessionRiraZezaCount = 2;
  c.SessionGroupJoins = 1;
  tc_.ctx().session.name = "Friday";

  moderation_.counts.RefreshNow();

  const QueueCountsView& v = moderation_.counts.view();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Session Name", "Friday"},
      {"Number of users in database", "40"},
      {"Messages this session", "4"},  // the four list entries
      {"Unique numbers this session", "3"},
      {"Messages awaiting authorisation", "2"},
      {"Messages in message stack", "1"},
      {"Birthday requests", "1"},
      {"Requests", "2"},
      {"Private messages", "1"},
      {"Votes received this session", "7"},
      {"riraZEZA this session", "2"},
      {"Groups joined this session", "1"},
  };
  EXPECT_EQ(v.stats, expected);
  EXPECT_EQ(v.auth_caption, " Authorise Messages (2) ");
  // One birthday, two requests and one private message make 4.
  EXPECT_EQ(v.operator_caption, " Operator Messages (4) ");
  EXPECT_EQ(v.request_caption, " Requests (2) ");
  EXPECT_EQ(tc_.ctx().ui.Label("info"), "Total Users: 40");
}

TEST_F(QueueCountsTest, PagesAreToldOnlyWhatChanged) {
  const auto refresh = [&] {
    moderation_.counts.RefreshCounts();
    tc_.loop().run_pending();
  };
  // The first refresh tells every topic whether or not it changed, so its notices are cleared
  // before the second, which must then be silent.
  refresh();
  tc_.notifier().notices.clear();
  refresh();
  EXPECT_TRUE(tc_.notifier().notices.empty());

  Insert("Auth");  // a new message, as the message store adds it
  refresh();
  EXPECT_TRUE(tc_.notifier().Saw("auth"));
  EXPECT_TRUE(tc_.notifier().Saw("counts"));
  EXPECT_FALSE(tc_.notifier().Saw("stack"));

  tc_.notifier().notices.clear();
  Insert("Authorised");
  refresh();
  EXPECT_TRUE(tc_.notifier().Saw("displayed"));
  EXPECT_FALSE(tc_.notifier().Saw("auth"));
  EXPECT_FALSE(tc_.notifier().Saw("counts"));  // no caption or statistic shows the screen list
}

TEST_F(QueueCountsTest, EveryAskOfOneLoopTurnMakesOneRefreshAtItsEnd) {
  // Gets the notices of a first refresh out of the way, so that those counted below come from the
  // three inserts.
  moderation_.counts.RefreshNow();
  tc_.notifier().notices.clear();
  for (int i = 0; i < 3; ++i) {
    Insert("Auth");
    moderation_.counts.RefreshCounts();
  }
  // Three rows are in the table and three refreshes were asked for, but the loop has not run:
  // nothing is told and the view still says 0.
  EXPECT_TRUE(tc_.notifier().notices.empty());
  EXPECT_EQ(moderation_.counts.view().awaiting, 0);

  tc_.loop().run_pending();
  EXPECT_EQ(moderation_.counts.view().awaiting, 3);
  int auth_notices = 0;
  for (const auto& [topic, payload] : tc_.notifier().notices) {
    if (topic != "auth") continue;
    ++auth_notices;
    // The notice carries the version of the change log, the number a page can later pass to
    // ChangedSince.
    EXPECT_EQ(payload["version"], moderation_.counts.awaiting_changes().version());
  }
  EXPECT_EQ(auth_notices, 1);
}

TEST_F(QueueCountsTest, AnotherProgramsWriteShowsAtAPagesReadAndWithinASecond) {
  moderation_.counts.RefreshNow();
  // A second connection to the same database file plays the other program.
  Database other(tc_.home().database());
  other.execute("INSERT INTO Messages (User, Msg, State) VALUES ('A', 'x', 'Auth')");
  // RefreshNow looks for foreign writes whatever the time since the last look, so the row shows at
  // once.
  moderation_.counts.RefreshNow();
  EXPECT_EQ(moderation_.counts.view().awaiting, 1);

  other.execute("INSERT INTO Messages (User, Msg, State) VALUES ('A', 'y', 'Auth')");
  tc_.notifier().notices.clear();
  // The last look was the RefreshNow above. Exactly 1000 ms is enough, as the limit itself counts;
  // without this step the posted refresh would skip the look at other programs.
  tc_.loop().advance(Millis(1000));
  moderation_.counts.RefreshCounts();
  tc_.loop().run_pending();
  EXPECT_EQ(moderation_.counts.view().awaiting, 2);
  EXPECT_TRUE(tc_.notifier().Saw("auth"));
}

}  // namespace
}  // namespace zeb
