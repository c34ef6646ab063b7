/*
 * Reads and writes the question and answers as a single table row. Saving tries an update and
 * inserts when no row was changed; both statements share one list of bound values.
 */
#include "console/voting/vote_setup_row.h"

#include <vector>

#include "common/db/database.h"

namespace zeb {
namespace {

std::optional<std::string> FieldOf(const Value& value) {
  if (value.is_null()) return std::nullopt;
  return value.as_text();
}

// " = ?" gives "A = ?, B = ?" and so on to Z for the update; an empty text gives the bare column
// list for the insert.
std::string LetterList(const char* each) {
  std::string out;
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (c != 'A') out += ", ";
    out += c;
    out += each;
  }
  return out;
}

// The question comes first, then A to Z. This order must match the 27 marks in both statements of
// SaveVoteSetup.
std::vector<Value> Values(const VoteSetupRow& row) {
  std::vector<Value> values{Value(row.question)};
  for (const auto& answer : row.answers) values.emplace_back(answer);
  return values;
}

}  // namespace

VoteSetupRow LoadVoteSetup(Database& db) {
  VoteSetupRow row;
  const auto stored = db.query_one("SELECT * FROM VoteSetup LIMIT 1");
  if (!stored) return row;
  row.question = FieldOf((*stored)["Question"]);
  // Fields are taken by column name, so the column order of the table does not matter.
  for (int i = 0; i < 26; ++i) row.answers[i] = FieldOf((*stored)[std::string(1, static_cast<char>('A' + i))]);
  return row;
}

void SaveVoteSetup(Database& db, const VoteSetupRow& row) {
  static const std::string update = "UPDATE VoteSetup SET Question = ?, " + LetterList(" = ?") +
                                    " WHERE rowid = (SELECT MIN(rowid) FROM VoteSetup)";
  const std::vector<Value> values = Values(row);
  // In an empty table MIN(rowid) is null and matches nothing, so the update changes 0 rows and the
  // insert follows.
  if (db.execute_params(update, values) > 0) return;
  static const std::string insert = [] {
    std::string marks = "?";
    for (int i = 0; i < 26; ++i) marks += ", ?";
    return "INSERT INTO VoteSetup (Question, " + LetterList("") + ") VALUES (" + marks + ")";
  }();
  db.execute_params(insert, values);
}

void DeleteVoteSetup(Database& db) { db.execute("DELETE FROM VoteSetup"); }

}  // namespace zeb
