/*
 * Tests the guest database against a real SQLite file: number import, the sorted and searchable
 * grid, the decoded number keys behind it, and the CSV export. Guests are mostly inserted with
 * plain SQL, which leaves their keys waiting, so a test calls KeysReady before it reads the grid
 * in order. Import, export and the first key build work through posted loop turns, and their
 * results are there once run_pending returns.
 */
#include "console/users/user_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/encoder/stored_text.h"
#include "console/testing/test_console.h"
#include "console/users/users_texts.h"

namespace zeb {
namespace {

class UserDatabaseTest : public ::testing::Test {
 protected:
  // Inserts the way another program would, with fixed times. Without a name the column is NULL,
  // not an empty text.
  std::int64_t AddGuest(const std::string& number, const char* name = nullptr, const char* session = "Night",
                        bool banned = false) {
    tc_.db().execute(
        "INSERT INTO Numbers (UserNumber, ScreenName, SessionName, Joined, LastUsed, Banned) "
        "VALUES (?, ?, ?, '2014-03-07 21:05:00.000', '2014-03-08 01:30:00.000', ?)",
        EncodeStoredText(number), name ? Value(name) : Value(), session, banned);
    // Plain SQL bypasses the counter, so it is raised by hand; otherwise DeleteUser would count
    // down from the wrong number.
    ++tc_.ctx().counters.UserCount;
    return tc_.db().last_insert_id();
  }

  std::vector<std::string> Column(UserOrder order, std::string UserRow::*field) {
    EXPECT_TRUE(users_.KeysReady());
    std::vector<std::string> out;
    for (const UserRow& row : users_.grid.Page(order, 0, 100)) out.push_back(row.*field);
    return out;
  }

  // Each batch posts the next one, and run_pending goes on until none is left, so the import has
  // ended on return.
  void Import(const std::string& text) {
    users_.import.Start(text);
    tc_.loop().run_pending();
  }

  // Reads in ID order, which is the order of insertion. A NULL name reads as empty, so such a
  // guest appears as "441 " with the blank at its end.
  std::vector<std::string> Numbers() {
    std::vector<std::string> out;
    for (const Row& row : tc_.db().query("SELECT UserNumber, ScreenName, ID FROM Numbers ORDER BY ID"))
      out.push_back(DecodeStoredText(row.at(0).as_text()) + " " + row.at(1).as_text());
    return out;
  }

  testing::TestConsole tc_;
  UserDatabase users_{tc_.ctx()};
};

TEST_F(UserDatabaseTest, ImportAddsEachNumberOnceAndCountsWhatItChecked) {
  const std::string digits200(200, '7');
  // Eleven lines: four are added, four refused, and three are neither, namely the repeated number,
  // the empty line and the one of blanks. The first line also proves that the byte-order mark is
  // dropped, since with it the line would be no number.
  Import("\xEF\xBB\xBF+447700900123\n447700900123\n\n   \n+44 7700 900 124\r\n12a\n+\n07700900125\n0\n" +
         digits200 + "\n123\n");
  const ImportProgress& p = users_.import.progress();
  EXPECT_EQ(p.lines, 11);
  EXPECT_EQ(p.checked, 11);
  EXPECT_EQ(p.added, 4);
  EXPECT_EQ(p.refused, 4);
  EXPECT_EQ(p.refused_lines, (std::vector<std::string>{"12a (not a number)", "+ (not a number)",
                                                       "0 (a number has 3 to 20 digits)",
                                                       digits200 + " (a number has 3 to 20 digits)"}));
  EXPECT_FALSE(p.running);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"447700900123 USER1", "447700900124 USER2", "07700900125 USER3",
                                                 "123 USER4"}));
  EXPECT_EQ(tc_.ctx().counters.UserCount, 4);
  EXPECT_GE(tc_.counts.calls, 1);
  const Row row = *tc_.db().query_one("SELECT SessionName, Joined, Banned FROM Numbers WHERE ID = 1");
  EXPECT_EQ(row.at(0).as_text(), tc_.ctx().session.name);
  EXPECT_FALSE(row.at(1).as_text().empty());
  EXPECT_FALSE(row.at(2).as_bool());
}

TEST_F(UserDatabaseTest, AnImportedGuestIsNamedAfterItsOwnId) {
  AddGuest("441");
  const std::int64_t second = AddGuest("442");
  // Removing the newest guest opens a gap between the highest ID left, 1, and the one SQLite gives
  // next.
  users_.grid.DeleteUser(second);
  Import("443");
  // The highest ID plus one would say USER2; the row's ID is 3.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"441 ", "443 USER3"}));
}

TEST_F(UserDatabaseTest, StopKeepsTheFinishedBatchesOnly) {
  std::string text;
  // 2500 different numbers make batches of 1000, 1000 and 500, so there is work left to stop.
  for (int i = 0; i < 2500; ++i) text += "+4477009" + std::to_string(10000 + i) + "\n";
  users_.import.Start(text);
  // Start has already posted the first batch, and that batch posts the second only when it runs.
  // Stop therefore stands between the two, and the second finds the import ended.
  tc_.loop().post([this] { users_.import.Stop(); });  // arrives after the first batch
  tc_.loop().run_pending();
  const ImportProgress& p = users_.import.progress();
  EXPECT_TRUE(p.stopped);
  EXPECT_FALSE(p.running);
  EXPECT_EQ(p.added, static_cast<std::int64_t>(NumberImport::kBatchLines));
  EXPECT_EQ(p.checked, static_cast<std::int64_t>(NumberImport::kBatchLines));
  EXPECT_EQ(users_.grid.Total(), p.added);
  EXPECT_EQ(tc_.ctx().counters.UserCount, p.added);
  // A new import may start once this one has ended.
  Import("+123");
  // The count starts again with each import: 1, not 1001.
  EXPECT_EQ(users_.import.progress().added, 1);
}

TEST_F(UserDatabaseTest, AFailingBatchIsUndoneLoggedAndNotCounted) {
  // Only the second insert fails. By then 111 has gone in, so a total of 0 below shows that the
  // whole batch was rolled back.
  tc_.db().execute_script(
      "CREATE TRIGGER Full BEFORE INSERT ON Numbers WHEN new.UserNumber = '" + EncodeStoredText("999") +
      "' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
  Import("111\n999\n");
  const ImportProgress& p = users_.import.progress();
  EXPECT_EQ(p.added, 0);
  EXPECT_EQ(p.error, "database or disk is full");
  EXPECT_EQ(users_.grid.Total(), 0);
  EXPECT_EQ(tc_.ctx().counters.UserCount, 0);
  const auto log = tc_.ErrorLogLines();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("process_message -Add to DB  - database or disk is full") != std::string::npos;
  }));
}

TEST_F(UserDatabaseTest, NumbersSortInTheirShownOrderNotTheStoredOne) {
  // Shown numbers compare as text, character by character, so "+4470" comes before "+9" although
  // it is the larger number.
  for (const char* number : {"9", "4470", "12", "447", "1"}) AddGuest(number);
  // Stored forms order differently: "9" is one group, "4470" a larger one.
  EXPECT_EQ(Column(UserOrder::kPhoneNo, &UserRow::number),
            (std::vector<std::string>{"+1", "+12", "+447", "+4470", "+9"}));
}

TEST_F(UserDatabaseTest, SearchMovesToTheNearestRowAtOrAfterTheText) {
  // The numbers run from 44770100 to 44770295 in steps of 5 and the names from guest100 to
  // guest139, so text between two entries can be searched for.
  for (int i = 0; i < 40; ++i) AddGuest("44770" + std::to_string(100 + i * 5), ("guest" + std::to_string(100 + i)).c_str());
  // Comes first in both orders, by its number and by its missing name, which moves the forty
  // others to positions 1 to 40.
  AddGuest("1555", nullptr);
  ASSERT_TRUE(users_.KeysReady());
  struct Case {
    UserOrder order;
    std::string text;
    std::int64_t position;
  };
  // Positions on both sides of the point Find counts from.
  const Case cases[] = {
      {UserOrder::kPhoneNo, "", 0},           {UserOrder::kPhoneNo, "+1", 0},
      {UserOrder::kPhoneNo, "+2", 1},         {UserOrder::kPhoneNo, "+44770100", 1},
      {UserOrder::kPhoneNo, "+44770101", 2},  {UserOrder::kPhoneNo, "+44770290", 39},
      {UserOrder::kPhoneNo, "+44770296", 41}, {UserOrder::kPhoneNo, "+9", 41},
      {UserOrder::kUserName, "", 0},          {UserOrder::kUserName, "a", 1},
      {UserOrder::kUserName, "GUEST105", 6},  {UserOrder::kUserName, "guest1055", 7},
      {UserOrder::kUserName, "guest139", 40}, {UserOrder::kUserName, "h", 41},
  };
  for (const Case& c : cases)
    EXPECT_EQ(users_.grid.Find(c.order, c.text), c.position) << UserOrderName(c.order) << " " << c.text;
  // A position from Find serves directly as the first row of a page.
  const auto page = users_.grid.Page(UserOrder::kUserName, 6, 2);
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0].name, "guest105");
}

TEST_F(UserDatabaseTest, EveryColumnSortsWithTiesInIdOrder) {
  // The IDs 1 to 3 follow the order of insertion and differ from the order of each column, so an
  // unsorted page would not pass.
  AddGuest("3", "Cy", "B night");
  AddGuest("1", "ann", "A night", true);
  AddGuest("2", "Bob", "B night");
  tc_.db().execute("UPDATE Numbers SET Gender = 'Male' WHERE ID = 1");
  tc_.db().execute("UPDATE Numbers SET Gender = 'Female' WHERE ID = 3");
  auto ids = [&](UserOrder order) {
    std::vector<std::int64_t> out;
    for (const UserRow& row : users_.grid.Page(order, 0, 10)) out.push_back(row.id);
    return out;
  };
  ASSERT_TRUE(users_.KeysReady());
  EXPECT_EQ(ids(UserOrder::kPhoneNo), (std::vector<std::int64_t>{2, 3, 1}));
  // "ann" comes before "Bob" only when case is ignored; by byte value capitals would come first.
  EXPECT_EQ(ids(UserOrder::kUserName), (std::vector<std::int64_t>{2, 3, 1}));
  // Guest 2 has no gender, and the missing value sorts before "Female" and "Male".
  EXPECT_EQ(ids(UserOrder::kGender), (std::vector<std::int64_t>{2, 3, 1}));
  // Guests 1 and 3 share a session and keep ID order between them.
  EXPECT_EQ(ids(UserOrder::kSessionName), (std::vector<std::int64_t>{2, 1, 3}));
  EXPECT_EQ(ids(UserOrder::kBanned), (std::vector<std::int64_t>{1, 3, 2}));
  EXPECT_EQ(users_.grid.Page(UserOrder::kPhoneNo, 3, 10).size(), 0u);
}

TEST_F(UserDatabaseTest, OperatorEditsReachNumbersAndAGoneUserIsSaidSo) {
  const std::int64_t id = AddGuest("447700900123", "Bob");
  // The result is the new state, not whether the call worked.
  EXPECT_TRUE(users_.grid.ToggleBan(id));
  EXPECT_FALSE(users_.grid.ToggleBan(id));
  EXPECT_TRUE(users_.grid.ToggleBan(id));
  EXPECT_TRUE(tc_.db().query_one("SELECT Banned FROM Numbers WHERE ID = ?", id)->at(0).as_bool());

  // An empty name is accepted; the limit below concerns length only.
  users_.grid.SetScreenName(id, "");
  users_.grid.SetScreenName(id, "Robert, the Bruce");
  users_.grid.SetGender(id, "Female");
  const Row row = *tc_.db().query_one("SELECT ScreenName, Gender FROM Numbers WHERE ID = ?", id);
  EXPECT_EQ(row.at(0).as_text(), "Robert, the Bruce");
  EXPECT_EQ(row.at(1).as_text(), "Female");
  EXPECT_TRUE(tc_.notifier().Saw("users"));

  auto refusal = [&](auto action) {
    try {
      action();
    } catch (const Refusal& refused) {
      return std::string(refused.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(refusal([&] { users_.grid.SetScreenName(id, std::string(26, 'x')); }), kNameTooLong);
  EXPECT_EQ(refusal([&] { users_.grid.SetGender(id, ""); }), kSelectGender);

  // Remembered because the edits above may have refreshed the counts already; only a further call
  // proves that deleting does so.
  const int refreshes = tc_.counts.calls;
  users_.grid.DeleteUser(id);
  EXPECT_EQ(tc_.ctx().counters.UserCount, 0);
  EXPECT_GT(tc_.counts.calls, refreshes);
  // An update of a missing row changes nothing and raises no error in SQL, so each edit has to
  // notice the gone guest itself.
  for (const auto& action : std::vector<std::function<void()>>{
           [&] { users_.grid.ToggleBan(id); }, [&] { users_.grid.SetScreenName(id, "Al"); },
           [&] { users_.grid.SetGender(id, "Male"); }, [&] { users_.grid.DeleteUser(id); }})
    EXPECT_EQ(refusal(action), kUserGone);
}

// A small reader of RFC 4180 lines, to read the export back.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  // Starts with one line holding one empty field, so a character or a comma always has a place to
  // go.
  std::vector<std::vector<std::string>> lines(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one, and both characters are used up here; a
      // single one ends the quoted part.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        lines.back().back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        lines.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      lines.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      // Opens the next line with one empty field. A line break inside quotes never gets here and
      // stays part of its field.
      lines.emplace_back(1);
    } else {
      lines.back().back() += c;
    }
  }
  // The break after the last line leaves a line of one empty field, which is dropped. A row of
  // five empty fields is a different value and stays.
  if (lines.back() == std::vector<std::string>(1)) lines.pop_back();
  return lines;
}

TEST_F(UserDatabaseTest, ExportQuotesFieldsSoTheyReadBackWhole) {
  AddGuest("447700900123", "Smith, \"Jo\"", "Friday");
  AddGuest("447700900124", "Banned One", "Friday", true);
  // The other columns are left out, to show that missing values become empty fields and the row
  // keeps all five.
  tc_.db().execute("INSERT INTO Numbers (UserNumber) VALUES ('')");
  std::string csv;
  users_.exporter.Build([&](std::string text) { csv = std::move(text); }, [](std::string error) { FAIL() << error; });
  tc_.loop().run_pending();
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")), kExportHeader);
  EXPECT_NE(csv.find("\"Smith, \"\"Jo\"\"\""), std::string::npos);
  const auto lines = ReadCsv(csv);
  // The header and two guests: the banned one is not exported.
  ASSERT_EQ(lines.size(), 3u) << csv;
  // Times change from year-first with milliseconds to day/month/year without them.
  EXPECT_EQ(lines[1], (std::vector<std::string>{"+447700900123", "Smith, \"Jo\"", "Friday", "07/03/2014 21:05:00",
                                                "08/03/2014 01:30:00"}));
  EXPECT_EQ(lines[2], (std::vector<std::string>{"", "", "", "", ""}));
}

TEST_F(UserDatabaseTest, ExportWritesAGuestsFormulaNameAsText) {
  // A spreadsheet takes a field starting with "=" or "@" for a formula. The export puts an
  // apostrophe before such text, but leaves the "+" of the number alone.
  AddGuest("447700900125", "=HYPERLINK(\"http://x\")", "@SUM(A1)");
  std::string csv;
  users_.exporter.Build([&](std::string text) { csv = std::move(text); }, [](std::string error) { FAIL() << error; });
  tc_.loop().run_pending();
  const auto lines = ReadCsv(csv);
  ASSERT_EQ(lines.size(), 2u) << csv;
  EXPECT_EQ(lines[1][0], "+447700900125") << "the number stays as it is";
  EXPECT_EQ(lines[1][1], "'=HYPERLINK(\"http://x\")");
  EXPECT_EQ(lines[1][2], "'@SUM(A1)");
}

TEST_F(UserDatabaseTest, AFirstBuildOfManyKeysRunsInBatchesThroughTheLoop) {
  // 30000 waiting keys exceed the 5000 that one read decodes at once, so the work is spread over
  // loop turns of up to 10000 each.
  tc_.db().execute_script(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
      "INSERT INTO Numbers (UserNumber) SELECT i FROM n");
  EXPECT_FALSE(users_.KeysReady());
  EXPECT_TRUE(users_.key_build().running);
  // Asking again must neither start a second build nor report the keys as ready.
  EXPECT_FALSE(users_.KeysReady()) << "a read while the build runs waits for it";
  tc_.loop().run_pending();
  EXPECT_FALSE(users_.key_build().running);
  EXPECT_EQ(users_.key_build().done, 30000);
  EXPECT_TRUE(users_.KeysReady());
  EXPECT_EQ(users_.keys.Pending(), 0);
  // A few new guests are decoded within the read that finds them.
  AddGuest("5");
  // One waiting key lies under the limit, so this call decodes it and answers true without a turn
  // of the loop.
  EXPECT_TRUE(users_.KeysReady());
  EXPECT_EQ(users_.grid.Page(UserOrder::kPhoneNo, users_.grid.Find(UserOrder::kPhoneNo, "+5"), 1)[0].number, "+5");
}

}  // namespace
}  // namespace zeb
