/*
 * Checks the wrapper against real database files: binding and reading values, conversions, error
 * messages, change counts, statement reuse, nested transactions and two connections on one file.
 * The tests use tables that the schema migration creates on opening, so none of them sets up
 * tables of its own. Expected ids and counts rely on each test starting from a new file.
 */
#include "common/db/database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db/testing/temp_folder.h"

namespace zeb {
namespace {

// GoogleTest builds a new fixture for each test, so each gets its own folder. folder must be
// declared before file, whose initializer uses it.
class DatabaseTest : public ::testing::Test {
 protected:
  testing::TempFolder folder;
  std::filesystem::path file = folder / "zeb.db";
};

TEST_F(DatabaseTest, BoundValuesStayDataWhateverTheyHold) {
  Database db(file);
  const std::string texts[] = {
      "O'Brien",
      "say \"hi\"",
      "'; DROP TABLE Numbers; --",
      "Robert'); DELETE FROM Messages; --",
      "100% _match_",
      "",
  };
  for (const std::string& text : texts) {
    db.execute("INSERT INTO Messages (Number, Msg, State) VALUES (?, ?, 'Auth')", text, text);
    const auto row = db.query_one("SELECT Msg FROM Messages WHERE id = ?", db.last_insert_id());
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["Msg"].as_text(), text);
    // The comparison is by equality, so the "%" and "_" in one of the texts stand for themselves
    // and match one row only.
    EXPECT_EQ(db.query("SELECT id FROM Messages WHERE Number = ?", text).size(), 1u) << text;
  }
  // Would throw if the DROP TABLE inside one of the texts had been run as SQL.
  EXPECT_TRUE(db.query_one("SELECT count(*) FROM Numbers"));
  EXPECT_EQ(db.query("SELECT * FROM Messages").size(), std::size(texts));
}

TEST_F(DatabaseTest, RefusesSeveralStatementsInOneCall) {
  Database db(file);
  // prepare() refuses the text before anything is stepped, so not even the first DELETE runs.
  EXPECT_THROW(db.execute("DELETE FROM Messages; DROP TABLE Numbers"), DatabaseError);
  // What follows the semicolon compiles to no statement, so it does not count as a second one.
  EXPECT_NO_THROW(db.execute("DELETE FROM Messages;  -- trailing comment"));
  EXPECT_TRUE(db.query_one("SELECT count(*) FROM Numbers"));
}

TEST_F(DatabaseTest, NullIntegerRealTextAndBoolBindAndReadBack) {
  Database db(file);
  // The empty optional is bound as NULL and true as the integer 1.
  db.execute(
      "INSERT INTO Numbers (UserNumber, ScreenName, Banned, Joined) VALUES (?, ?, ?, ?)",
      std::optional<std::string>(), "Ann", true, 2.5);
  const Row row = *db.query_one("SELECT * FROM Numbers WHERE ID = ?", db.last_insert_id());
  EXPECT_TRUE(row["UserNumber"].is_null());
  EXPECT_EQ(row["UserNumber"].as_text(), "");
  EXPECT_EQ(row["screenname"].as_text(), "Ann");
  EXPECT_TRUE(row["BANNED"].as_bool());
  EXPECT_EQ(row["Banned"].as_int(), 1);
  EXPECT_FALSE(row["ActiveChatUser"].as_bool());  // default 0
  EXPECT_EQ(row["Joined"].as_text(), "2.5");  // TEXT affinity keeps the writing
  EXPECT_THROW(row["NoSuchColumn"], DatabaseError);
  EXPECT_EQ(row.find("nosuchcolumn"), nullptr);
}

TEST(ValueTest, Conversions) {
  struct Case {
    Value value;
    std::string text;
    bool as_bool;
  };
  // Text comes back unchanged, blanks included, while as_bool trims it first: " 1 " stays " 1 "
  // but is true. Unknown words such as "maybe" are false and not an error.
  const Case cases[] = {
      {Value(), "", false},           {Value(0), "0", false},
      {Value(-1), "-1", true},        {Value(2.5), "2.5", true},
      {Value("True"), "True", true},  {Value("false"), "false", false},
      {Value(" 1 "), " 1 ", true},    {Value("0"), "0", false},
      {Value("yes"), "yes", true},    {Value("maybe"), "maybe", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.as_text(), c.text);
    EXPECT_EQ(c.value.as_bool(), c.as_bool) << c.text;
  }
  EXPECT_EQ(Value(" 42 ").as_int(), 42);
  EXPECT_EQ(Value().as_int(), 0);
  EXPECT_EQ(Value(7.9).as_int(), 7);
  try {
    Value("DJ").as_int();
    // Reached only if the conversion did not throw.
    ADD_FAILURE();
  } catch (const DatabaseError& e) {
    EXPECT_EQ(std::string(e.what()), "'DJ' is not a valid integer value");
  }
}

TEST_F(DatabaseTest, ErrorsCarrySqliteMessage) {
  Database db(file);
  try {
    db.query("SELECT * FROM Nope");
    ADD_FAILURE();
  } catch (const DatabaseError& e) {
    EXPECT_EQ(std::string(e.what()), "no such table: Nope");
  }
  // A failed statement leaves the connection usable.
  EXPECT_EQ(db.execute("INSERT INTO GroupNames (GroupName) VALUES (?)", "Bar"), 1);
  // One "?" and no value: bind_all refuses the call instead of inserting NULL.
  EXPECT_THROW(db.execute("INSERT INTO GroupNames (GroupName) VALUES (?)"), DatabaseError);
  // SQLite creates a missing file but not a missing folder.
  EXPECT_THROW(Database(folder / "missing-folder" / "zeb.db"), DatabaseError);
}

TEST_F(DatabaseTest, ExecuteCountsChangedRows) {
  Database db(file);
  for (const char* name : {"a", "b", "c"}) {
    db.execute("INSERT INTO GroupNames (GroupName) VALUES (?)", name);
  }
  EXPECT_EQ(db.last_insert_id(), 3);
  // The ids are 1 to 3, so the condition matches the rows with 2 and 3.
  EXPECT_EQ(db.execute("UPDATE GroupNames SET GroupName = upper(GroupName) WHERE ID > ?", 1), 2);
  // The update before changed two rows; a statement that matches nothing must report 0 and not
  // that earlier count.
  EXPECT_EQ(db.execute("DELETE FROM GroupNames WHERE GroupName = ?", "zzz"), 0);
  EXPECT_EQ(db.execute("DELETE FROM GroupNames"), 3);
}

TEST_F(DatabaseTest, SameSqlCanRunInsideItsOwnLoop) {
  Database db(file);
  for (int i = 0; i < 3; ++i) db.execute("INSERT INTO GroupNames (GroupName) VALUES (?)", i);
  const std::string sql = "SELECT ID FROM GroupNames ORDER BY ID";
  // This lease takes the statement out of the cache for the whole loop. The first inner query
  // therefore compiles a second one, which later passes reuse: 3 outer rows times 3 inner rows
  // make 9. With a shared statement the inner query would reset the outer one's position.
  Statement outer = db.prepare(sql);
  int pairs = 0;
  while (outer.step()) {
    pairs += static_cast<int>(db.query(sql).size());  // a second statement for the same text
  }
  EXPECT_EQ(pairs, 9);
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
  Database db(file);
  {
    // Leaves the block without commit(), so the destructor rolls the insert back.
    Transaction t(db);
    db.execute("INSERT INTO GroupNames (GroupName) VALUES ('gone')");
  }
  {
    Transaction t(db);
    db.execute("INSERT INTO GroupNames (GroupName) VALUES ('kept')");
    t.commit();
  }
  const auto rows = db.query("SELECT GroupName FROM GroupNames");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["GroupName"].as_text(), "kept");
}

TEST_F(DatabaseTest, TransactionInsideAnotherIsASavepointOfIt) {
  Database db(file);
  const auto names = [&] {
    std::vector<std::string> out;
    for (const auto& row : db.query("SELECT GroupName FROM GroupNames ORDER BY GroupName"))
      out.push_back(row["GroupName"].as_text());
    return out;
  };
  {
    Transaction outer(db);
    db.execute("INSERT INTO GroupNames (GroupName) VALUES ('outer')");
    {
      // Rolls back to its own savepoint only, so the row inserted by the outer transaction
      // survives.
      Transaction undone(db);
      db.execute("INSERT INTO GroupNames (GroupName) VALUES ('undone')");
    }
    {
      Transaction inner(db);
      db.execute("INSERT INTO GroupNames (GroupName) VALUES ('inner')");
      inner.commit();
    }
    outer.commit();
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"inner", "outer"}));
  {
    Transaction outer(db);
    // Destroyed before outer, as locals are in reverse order. Its commit only hands the row to
    // outer, which is never committed and takes the row with it.
    Transaction inner(db);
    db.execute("INSERT INTO GroupNames (GroupName) VALUES ('lost with the outer')");
    inner.commit();
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(DatabaseTest, SecondConnectionReadsWhileFirstHoldsWriteTransaction) {
  Database writer(file);
  // Opened before the write transaction starts, because opening sets the journal mode and checks
  // the schema and could otherwise wait for the lock.
  Database reader(file);
  EXPECT_EQ(writer.query_one("PRAGMA journal_mode")->at(0).as_text(), "wal");
  writer.execute("INSERT INTO Numbers (UserNumber) VALUES ('1')");

  Transaction transaction(writer);
  writer.execute("INSERT INTO Numbers (UserNumber) VALUES ('2')");
  // Does not wait for the writer: it sees the last committed state.
  EXPECT_EQ(reader.query_one("SELECT count(*) AS n FROM Numbers")->at(0).as_int(), 1);
  transaction.commit();
  // The earlier count gave its statement back, which ended that read, so this one starts from a
  // new snapshot and sees both rows.
  EXPECT_EQ(reader.query_one("SELECT count(*) AS n FROM Numbers")->at(0).as_int(), 2);
}

}  // namespace
}  // namespace zeb
