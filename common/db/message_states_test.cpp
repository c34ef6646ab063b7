/*
 * Runs the watch against a real database and compares its counts with what the table holds. The
 * cases cover the journal path, versions, rollback, writes from a second connection, and two
 * watches side by side. Most call Fold() once before making changes, because the first call
 * recounts and reports no single changes.
 */
#include "common/db/message_states.h"

#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"

namespace zeb {
namespace {

// db is declared after folder, so it is destroyed first and the file is closed before the folder
// object goes.
class MessageStateWatchTest : public ::testing::Test {
 protected:
  std::int64_t Insert(const char* state) {
    db.execute("INSERT INTO Messages (User, Msg, State) VALUES ('A', 'x', ?)", state);
    return db.last_insert_id();
  }
  // What the table says, to hold the kept counts against.
  std::int64_t Counted(const char* state) {
    return db.query_one("SELECT COUNT(*) FROM Messages WHERE State = ?", state)->at(0).as_int();
  }

  testing::TempFolder folder;
  Database db{folder / "zeb.db"};
};

TEST_F(MessageStateWatchTest, CountsFollowEveryKindOfChangeWithoutRecounting) {
  // Present before the triggers exist, so only the first recount can find this row.
  Insert("Authorised");
  MessageStateWatch watch(db);
  EXPECT_TRUE(watch.Fold().recounted);
  EXPECT_EQ(watch.count("Authorised"), 1);

  const std::int64_t a = Insert("Auth");
  const std::int64_t b = Insert("auth");  // the column ignores case, so do the counts
  Insert("Stack");
  db.execute("UPDATE Messages SET State = 'Stack' WHERE id = ?", a);
  db.execute("DELETE FROM Messages WHERE id = ?", b);
  db.execute("UPDATE Messages SET State = 'Auth' WHERE State = 'Stack'");  // as the close does
  db.execute("INSERT INTO Messages (Msg) VALUES ('no state')");

  const MessageStateWatch::Update update = watch.Fold();
  EXPECT_FALSE(update.recounted);
  // Four inserts, one update by id and one delete make six; the update of 'Stack' touches two
  // rows, which makes eight.
  EXPECT_EQ(update.changes.size(), 8u);
  for (const char* state : {"Auth", "Stack", "Authorised"}) EXPECT_EQ(watch.count(state), Counted(state)) << state;
  EXPECT_EQ(watch.count("AUTH"), 2);
  EXPECT_EQ(watch.count(""), 1);

  // Entries 0 to 2 are the first three inserts, so the update by id is 3 and the delete is 4.
  const MessageStateWatch::Change& moved = update.changes[3];
  EXPECT_EQ(moved.id, a);
  EXPECT_TRUE(moved.had_old && moved.has_new);
  EXPECT_EQ(moved.old_state, "Auth");
  EXPECT_EQ(moved.new_state, "Stack");
  const MessageStateWatch::Change& removed = update.changes[4];
  EXPECT_EQ(removed.id, b);
  EXPECT_FALSE(removed.has_new);
}

TEST_F(MessageStateWatchTest, VersionsMoveOnlyForTheStatesTouched) {
  MessageStateWatch watch(db);
  watch.Fold();
  const std::uint64_t auth = watch.version("Auth"), shown = watch.version("Authorised");
  EXPECT_TRUE(watch.Fold().changes.empty());
  EXPECT_EQ(watch.version("Auth"), auth);

  const std::int64_t id = Insert("Auth");
  watch.Fold();
  EXPECT_GT(watch.version("Auth"), auth);
  EXPECT_EQ(watch.version("Authorised"), shown);

  const std::uint64_t before_edit = watch.version("Auth");
  // The trigger fires on any update, so a reader that shows the text learns of the edit though the
  // count is unchanged.
  db.execute("UPDATE Messages SET Msg = 'edited' WHERE id = ?", id);  // same state, other text
  watch.Fold();
  EXPECT_GT(watch.version("Auth"), before_edit);
}

TEST_F(MessageStateWatchTest, ARolledBackChangeIsNotCounted) {
  MessageStateWatch watch(db);
  watch.Fold();
  {
    // Left without a commit, so both inserts are undone at the end of the block, and their journal
    // rows with them.
    Transaction transaction(db);
    Insert("Auth");
    Insert("Auth");
    EXPECT_TRUE(watch.Fold().changes.empty());  // not folded while it may still roll back
  }
  Insert("Auth");
  watch.Fold();
  EXPECT_EQ(watch.count("Auth"), 1);
}

TEST_F(MessageStateWatchTest, AnotherConnectionsWriteIsCountedAgain) {
  MessageStateWatch watch(db);
  watch.Fold();
  // This row is in the journal when the other connection writes. The recount sees it in the table
  // and must not add it again, hence 2 and not 3.
  Insert("Auth");
  Database other(folder / "zeb.db");
  other.execute("INSERT INTO Messages (State) VALUES ('Auth'), ('Stack')");
  const MessageStateWatch::Update update = watch.Fold();
  EXPECT_TRUE(update.recounted);
  EXPECT_EQ(watch.count("Auth"), 2);
  EXPECT_EQ(watch.count("Stack"), 1);
}

TEST_F(MessageStateWatchTest, TwoWatchesOfOneConnectionKeepTheirOwnJournalsAndLeaveNothingInTheFile) {
  {
    MessageStateWatch first(db);
    first.Fold();
    { MessageStateWatch(db).Fold(); }
    Insert("Auth");
    first.Fold();
    EXPECT_EQ(first.count("Auth"), 1);
  }
  Database other(folder / "zeb.db");
  // The first looks at the file's schema through another connection, the second at this
  // connection's temp schema after both watches are gone.
  EXPECT_EQ(other.query_one("SELECT COUNT(*) FROM sqlite_schema WHERE name LIKE 'MessageState%'")->at(0).as_int(), 0);
  EXPECT_EQ(db.query_one("SELECT COUNT(*) FROM sqlite_temp_schema WHERE name LIKE 'MessageState%'")->at(0).as_int(), 0);
}

}  // namespace
}  // namespace zeb
