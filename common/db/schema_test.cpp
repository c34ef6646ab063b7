#include "common/db/schema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/testing/temp_folder.h"

namespace zeb {
namespace {

class SchemaTest : public ::testing::Test {
 protected:
  // Has to be declared before file, whose initialiser uses it.
  testing::TempFolder folder;
  std::filesystem::path file = folder / "zeb.db";
};

// Leaves out SQLite's own tables, such as the sqlite_sequence that AUTOINCREMENT creates. Sorting
// by NOCASE puts riraZEZA between OutgoingSms and Setup; in byte order it would come last.
std::vector<std::string> table_names(Database& db) {
  std::vector<std::string> names;
  for (const Row& row : db.query(
           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
           "ORDER BY name COLLATE NOCASE")) {
    names.push_back(row["name"].as_text());
  }
  return names;
}

TEST_F(SchemaTest, CreatedOnceAndKeptOnReopen) {
  {
    // The inner scope closes this connection, so the second Database opens the file as a later run
    // would.
    Database db(file);
    EXPECT_EQ(db.schema_version(), CurrentSchemaVersion());
    EXPECT_EQ(table_names(db),
              (std::vector<std::string>{"ChatBlockedUsers", "ChatLogs", "ChatSetup", "GroupNames", "HandledSms",
                                        "Messages", "NumberKeys", "Numbers", "OutgoingSms", "riraZEZA", "Setup", "UserGroups",
                                        "Votes", "VoteSetup"}));
    db.execute("INSERT INTO Numbers (UserNumber) VALUES ('123')");
    // Differs from the default 'ZebChat', so a row that was reset or filled again would show.
    db.execute("UPDATE ChatSetup SET ChatSystemName = 'TextChat'");
  }
  Database db(file);
  EXPECT_EQ(db.schema_version(), CurrentSchemaVersion());
  EXPECT_EQ(db.query("SELECT * FROM Numbers").size(), 1u);
  // The one-row tables were not filled a second time.
  const auto chat = db.query("SELECT * FROM ChatSetup");
  ASSERT_EQ(chat.size(), 1u);
  EXPECT_EQ(chat[0]["ChatSystemName"].as_text(), "TextChat");
  EXPECT_EQ(db.query("SELECT * FROM Setup").size(), 1u);
  EXPECT_EQ(db.query("SELECT * FROM VoteSetup").size(), 1u);
}

TEST_F(SchemaTest, AVersionOneFileGetsTheVoteNumberIndex) {
  {
    Database db(file);
    // Step 2 creates its index without IF NOT EXISTS, so the index must go before the version is
    // set back. Steps 3 to 6 tolerate the objects that are already there.
    db.execute_script("DROP INDEX VotesUserNumber; PRAGMA user_version = 1");
    db.execute("INSERT INTO Votes (UserNumber, A) VALUES ('123', 1)");
  }
  Database db(file);
  EXPECT_EQ(db.schema_version(), CurrentSchemaVersion());
  EXPECT_TRUE(db.query_one("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'VotesUserNumber'"));
  EXPECT_EQ(db.query("SELECT * FROM Votes").size(), 1u);
}

TEST_F(SchemaTest, AVersionTwoFileGetsANumberKeyToDecodeForEveryGuest) {
  {
    Database db(file);
    // The triggers and the table go before the guests are inserted, so the keys found after
    // reopening can only come from the INSERT OR IGNORE in step 3. Dropping the table takes its
    // index along.
    db.execute_script(
        "DROP TRIGGER NumbersKeyInsert; DROP TRIGGER NumbersKeyUpdate; DROP TRIGGER NumbersKeyDelete;"
        "DROP TABLE NumberKeys; PRAGMA user_version = 2");
    db.execute("INSERT INTO Numbers (UserNumber) VALUES ('1'), ('2')");
  }
  Database db(file);
  EXPECT_EQ(db.schema_version(), CurrentSchemaVersion());
  EXPECT_EQ(db.query_one("SELECT count(*) FROM NumberKeys WHERE Shown IS NULL")->at(0).as_int(), 2);
}

// The grid's key table follows Numbers whoever writes it; a change count is
// the statement's own, not the trigger's.
TEST_F(SchemaTest, NumberKeysFollowTheirGuests) {
  Database db(file);
  EXPECT_EQ(db.execute("INSERT INTO Numbers (UserNumber) VALUES ('1'), ('2')"), 2);
  // Gives both keys a value, so a NULL afterwards shows which one a trigger has reset.
  db.execute("UPDATE NumberKeys SET Shown = '+x'");
  EXPECT_EQ(db.execute("UPDATE Numbers SET UserNumber = '3' WHERE ID = 2"), 1);
  // NumbersKeyUpdate fires on UserNumber alone, so a new screen name must leave the decoded key in
  // place.
  EXPECT_EQ(db.execute("UPDATE Numbers SET ScreenName = 'Bob' WHERE ID = 1"), 1);
  const auto keys = db.query("SELECT ID, Shown FROM NumberKeys ORDER BY ID");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0]["Shown"].as_text(), "+x");
  EXPECT_TRUE(keys[1]["Shown"].is_null());
  EXPECT_EQ(db.execute("DELETE FROM Numbers WHERE ID = 1"), 1);
  // The joined list shows in one value that key 1 is gone and key 2 is still there.
  EXPECT_EQ(db.query_one("SELECT group_concat(ID) FROM NumberKeys")->at(0).as_text(), "2");
}

TEST_F(SchemaTest, NewerFileIsRefused) {
  {
    Database db(file);
    // Any number above CurrentSchemaVersion() would do; MigrateSchema compares the versions before
    // it runs a step.
    db.execute_script("PRAGMA user_version = 999");
  }
  EXPECT_THROW(Database db(file), DatabaseError);
}

TEST_F(SchemaTest, OneRowTablesStartWithDefaults) {
  Database db(file);
  const Row setup = *db.query_one("SELECT * FROM Setup");
  for (const char* flag :
       {"SlideShowLocked", "AutoSlideShow", "InstallerMode", "EnablePrizeSending",
        "SendAuthorisedMsg", "SendDisregardMsg", "SendBannedMsg", "PopulateBlankMsg",
        "ManagerDBAccess", "ManagerSlideShowAccess"}) {
    EXPECT_EQ(setup[flag], Value(0)) << flag;
  }
  for (const char* text : {"AuthorisedSMSMsg", "DisregardSMSMsg", "BannedSMSMsg"}) {
    EXPECT_EQ(setup[text], Value("")) << text;
  }
  // The password columns have no default, so the row made by DEFAULT VALUES holds NULL there,
  // unlike the SMS texts, which start as ''.
  EXPECT_TRUE(setup["ManagersPassword"].is_null());
  const Row chat = *db.query_one("SELECT * FROM ChatSetup");
  EXPECT_EQ(chat["ChatSystemName"].as_text(), "ZebChat");
  EXPECT_EQ(chat["ChatJoinMessage"].as_text(), "");
  const Row vote = *db.query_one("SELECT * FROM VoteSetup");
  // Question plus the 26 answer columns A to Z.
  EXPECT_EQ(vote.size(), 27u);
  EXPECT_TRUE(vote["Question"].is_null());
  EXPECT_TRUE(vote["Z"].is_null());
}

TEST_F(SchemaTest, TextComparesWithoutRegardToCase) {
  Database db(file);
  db.execute("INSERT INTO Numbers (UserNumber, ScreenName) VALUES ('1', 'Bob')");
  db.execute("INSERT INTO Numbers (UserNumber, ScreenName) VALUES ('2', 'alice')");
  // A bound value brings no collation of its own, so the column's NOCASE decides the comparison.
  EXPECT_EQ(db.query("SELECT * FROM Numbers WHERE ScreenName = ?", "BOB").size(), 1u);
  EXPECT_EQ(db.query("SELECT * FROM Numbers WHERE ScreenName = 'bob'").size(), 1u);
  EXPECT_EQ(db.query("SELECT * FROM Numbers WHERE ScreenName LIKE ?", "%LIC%").size(), 1u);
  // In byte order 'Bob' would come first, as 'B' is 66 and 'a' is 97.
  const auto ordered = db.query("SELECT ScreenName FROM Numbers ORDER BY ScreenName");
  EXPECT_EQ(ordered[0]["ScreenName"].as_text(), "alice");
  db.execute("INSERT INTO riraZEZA (castWORD, Active) VALUES ('Win', 1)");
  EXPECT_TRUE(db.query_one("SELECT * FROM riraZEZA WHERE castWORD = ?", "WIN"));
}

TEST_F(SchemaTest, NewGuestIsNotBannedAndNumbersMayRepeat) {
  Database db(file);
  db.execute("INSERT INTO Numbers (UserNumber) VALUES ('5-6')");
  db.execute("INSERT INTO Numbers (UserNumber) VALUES ('5-6')");
  // Two rows come back because the index on UserNumber is not unique; the ids tell them apart.
  const auto rows = db.query("SELECT * FROM Numbers WHERE UserNumber = '5-6' ORDER BY ID");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_LT(rows[0]["ID"].as_int(), rows[1]["ID"].as_int());
  EXPECT_EQ(rows[0]["Banned"], Value(0));
}

TEST_F(SchemaTest, FieldRulesRefuseBadValues) {
  // INTEGER affinity cannot turn 'True' into a number, so it stays text and fails the IN (0, 1)
  // check.
  Database db(file);
  // Yes/No fields take 0/1 only, so "WHERE Banned = 1" finds every banned row.
  EXPECT_THROW(db.execute("INSERT INTO Numbers (Banned) VALUES (?)", "True"), DatabaseError);
  EXPECT_NO_THROW(db.execute("INSERT INTO Numbers (Banned) VALUES (?)", true));
  // The screen name keeps its 25-character limit.
  EXPECT_NO_THROW(db.execute("INSERT INTO Numbers (ScreenName) VALUES (?)", std::string(25, 'x')));
  // 26 is the first length that length(ScreenName) <= 25 refuses. A NULL name passes, since a
  // CHECK fails only when it is false.
  EXPECT_THROW(db.execute("INSERT INTO Numbers (ScreenName) VALUES (?)", std::string(26, 'x')),
               DatabaseError);
}

TEST_F(SchemaTest, HotQueriesUseIndexes) {
  Database db(file);
  struct Case {
    const char* sql;
    const char* index;
  };
  // An index entry ends with the rowid, which is the integer primary key here. NumberKeysShown can
  // therefore serve "Shown IS NULL" in ID order, and MessagesStateTimeStamp walked backwards gives
  // TimeStamp DESC, id DESC without a sort. The two Messages cases share their State filter, so
  // the ordering decides which index fits.
  const Case cases[] = {
      {"SELECT * FROM Numbers WHERE UserNumber = ?", "NumbersUserNumber"},
      {"SELECT ID FROM NumberKeys WHERE Shown >= ? ORDER BY Shown, ID LIMIT 50", "NumberKeysShown"},
      {"SELECT ID FROM NumberKeys WHERE Shown IS NULL AND ID > ? ORDER BY ID LIMIT 50", "NumberKeysShown"},
      {"SELECT ID FROM Numbers WHERE SessionName > ? ORDER BY SessionName, ID LIMIT 50", "NumbersSessionName"},
      {"SELECT * FROM Messages WHERE State = ? ORDER BY id", "MessagesStateId"},
      {"SELECT * FROM Messages WHERE State = ? ORDER BY TimeStamp DESC, id DESC LIMIT 6",
       "MessagesStateTimeStamp"},
  };
  for (const Case& c : cases) {
    std::string plan;
    // The bound "1" fills the single parameter that each statement has; a case with none or two
    // would not fit this loop. EXPLAIN QUERY PLAN describes the statement without running it, so
    // empty tables will do.
    for (const Row& row : db.query(std::string("EXPLAIN QUERY PLAN ") + c.sql, "1")) {
      plan += row["detail"].as_text() + "\n";
    }
    // Looking for the bare name accepts both "USING INDEX" and "USING COVERING INDEX" in the plan.
    EXPECT_NE(plan.find(c.index), std::string::npos) << c.sql << "\n" << plan;
  }
}

}  // namespace
}  // namespace zeb
