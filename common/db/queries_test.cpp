/*
 * Runs the console's statements against a real database in a temporary folder, so both their SQL
 * and the schema's rules, such as State ignoring case, are put to the test. Each test adds its own
 * rows through the fixture and compares ids, counts or order. The last test checks the engine
 * itself, for features that statements elsewhere rely on.
 */
#include "common/db/queries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/testing/temp_folder.h"

namespace zeb {
namespace {

class QueriesTest : public ::testing::Test {
 protected:
  // Tests that do not depend on time share the default stamp, which leaves id as the only
  // difference in order.
  std::int64_t add_message(const std::string& state, const std::string& stamp = "2024-01-01 20:00:00.000") {
    db.execute("INSERT INTO Messages (Msg, State, TimeStamp) VALUES ('hi', ?, ?)", state, stamp);
    return db.last_insert_id();
  }
  // Works for queries that return an id column; the order of the result is kept, so comparing
  // vectors checks the sorting too.
  std::vector<std::int64_t> ids(std::string_view sql) {
    std::vector<std::int64_t> out;
    for (const Row& row : db.query(sql)) out.push_back(row["id"].as_int());
    return out;
  }

  testing::TempFolder folder;
  Database db{folder / "zeb.db"};
};

TEST_F(QueriesTest, ModerationAndStackListsInArrivalOrder) {
  const auto a1 = add_message("Auth");
  const auto s1 = add_message("Stack");
  const auto a2 = add_message("auth");  // State compares without case
  const auto s2 = add_message("Stack");
  add_message("Authorised");
  EXPECT_EQ(ids(queries::AuthQuery), (std::vector<std::int64_t>{a1, a2}));
  EXPECT_EQ(ids(queries::MsgStackQuery), (std::vector<std::int64_t>{s1, s2}));
}

TEST_F(QueriesTest, DisplayQueryTakesNewestNWithStableTies) {
  // t1 and t2 share a stamp, so the higher id, t2, comes first. A limit of 3 drops the oldest row,
  // and a limit of 200 returns all four.
  const auto old = add_message("Authorised", "2024-01-01 19:00:00.000");
  const auto t1 = add_message("Authorised", "2024-01-01 20:00:00.000");
  const auto t2 = add_message("Authorised", "2024-01-01 20:00:00.000");
  const auto newest = add_message("Authorised", "2024-01-01 21:00:00.000");
  // Has the latest stamp of all, so it would lead the list if the State filter failed.
  add_message("Stack", "2024-01-01 22:00:00.000");
  EXPECT_EQ(ids(queries::DisplayMsgQuery(3)), (std::vector<std::int64_t>{newest, t2, t1}));
  EXPECT_EQ(ids(queries::DisplayMsgQuery(200)), (std::vector<std::int64_t>{newest, t2, t1, old}));
  EXPECT_EQ(queries::DisplayMsgGridQuery(6), queries::DisplayMsgQuery(6));
  EXPECT_THROW(queries::DisplayMsgQuery(0), std::invalid_argument);
}

TEST_F(QueriesTest, ClosingStatementsRequeueClearAndLeaveChat) {
  add_message("Stack");
  add_message("Stack");
  for (int i = 0; i < 3; ++i) add_message("Authorised");
  db.execute("INSERT INTO Numbers (UserNumber, ActiveChatUser) VALUES ('1', 1)");
  // Order matters: the two 'Stack' rows become 'Auth' and stay, while the three 'Authorised' rows
  // are deleted. The checks below expect 2 rows, none and none.
  for (std::string_view sql : queries::ClosingStatements) db.execute(sql);
  EXPECT_EQ(db.query(queries::AuthQuery).size(), 2u);
  EXPECT_TRUE(db.query(queries::MsgStackQuery).empty());
  EXPECT_TRUE(db.query(queries::DisplayMsgQuery(200)).empty());
  EXPECT_EQ(db.query_one("SELECT ActiveChatUser FROM Numbers")->at(0), Value(0));
}

TEST_F(QueriesTest, ChatLogOfOneSessionInOrder) {
  // The sessions are interleaved, so the first and third rows must be picked out and the second
  // left.
  for (const char* session : {"s1", "s2", "s1"}) {
    db.execute("INSERT INTO ChatLogs (Activity, ChatSessionID) VALUES (?, ?)",
               std::string("in ") + session, session);
  }
  const auto rows = db.query(queries::ChatLogQuery, "s1");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_LT(rows[0]["ID"].as_int(), rows[1]["ID"].as_int());
}

TEST_F(QueriesTest, EngineSupportsRightJoinAndRandomOrder) {
  db.execute("INSERT INTO GroupNames (GroupName) VALUES ('Empty')");
  db.execute("INSERT INTO GroupNames (GroupName) VALUES ('Full')");
  // Group 2 is 'Full', the second row inserted into a new table; 'Empty' has no member.
  db.execute("INSERT INTO UserGroups (UserNumber, GroupID) VALUES ('1', 2)");
  // The join keeps 'Empty' with a NULL UserNumber, which count() of that column skips, giving 0
  // where count(*) would give 1.
  const auto rows = db.query(
      "SELECT GroupNames.GroupName, count(UserGroups.UserNumber) AS Members FROM UserGroups "
      "RIGHT JOIN GroupNames ON UserGroups.GroupID = GroupNames.ID "
      "GROUP BY GroupNames.ID ORDER BY GroupNames.GroupName");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["Members"], Value(0));
  EXPECT_EQ(rows[1]["Members"], Value(1));
  EXPECT_EQ(db.query("SELECT * FROM GroupNames ORDER BY random()").size(), 2u);
}

}  // namespace
}  // namespace zeb
