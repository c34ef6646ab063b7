/*
 * Maps riraZEZA rows to TagRow and back. The reads that return a TagRow share one column list, one
 * sort order and FromRow, so a new column has to be added to kColumns, FromRow and both statements
 * of StoreTag. The rowid serves as the id throughout.
 */
#include "console/campaigns/tag_table.h"

#include "common/db/database.h"

namespace zeb {
namespace {

constexpr const char* kColumns =
    "rowid AS id, castWORD, Active, Reply, ReplyLimit, RepliesSend, ChanceWin, ChanceWinLimit, "
    "ChanceWinRepliesSend, NoWinReply";

TagRow FromRow(const Row& r) {
  return TagRow{.id = r["id"].as_int(),
                .castWORD = r["castWORD"].as_text(),
                .Active = r["Active"].as_bool(),
                .Reply = r["Reply"].as_text(),
                .ReplyLimit = r["ReplyLimit"].as_int(),
                .RepliesSend = r["RepliesSend"].as_int(),
                .ChanceWin = r["ChanceWin"].as_bool(),
                .ChanceWinLimit = r["ChanceWinLimit"].as_int(),
                .ChanceWinRepliesSend = r["ChanceWinRepliesSend"].as_int(),
                .NoWinReply = r["NoWinReply"].as_text()};
}

// The rowid breaks ties between rows with the same word, which makes the row that FindTag picks
// with LIMIT 1 predictable: the one with the lowest rowid.
std::string Select(const char* where) {
  return std::string("SELECT ") + kColumns + " FROM riraZEZA " + where + " ORDER BY castWORD, rowid";
}

}  // namespace

std::vector<TagRow> ListTags(Database& db) {
  std::vector<TagRow> tags;
  for (const Row& row : db.query(Select(""))) tags.push_back(FromRow(row));
  return tags;
}

std::vector<std::string> ActiveTagWords(Database& db) {
  std::vector<std::string> words;
  for (const Row& row :
       db.query("SELECT castWORD FROM riraZEZA WHERE castWORD IS NOT NULL AND castWORD <> '' AND Active = 1 "
                "ORDER BY castWORD, rowid"))
    words.push_back(row.at(0).as_text());
  return words;
}

std::optional<TagRow> FindTag(Database& db, const std::string& word) {
  // Inactive rows are found as well; ReplyToTag tests Active itself and so can tell a stopped tag
  // from a missing one.
  if (auto row = db.query_one(Select("WHERE castWORD = ?") + " LIMIT 1", word)) return FromRow(*row);
  return std::nullopt;
}

std::optional<TagRow> TagById(Database& db, std::int64_t id) {
  if (auto row = db.query_one(Select("WHERE rowid = ?"), id)) return FromRow(*row);
  return std::nullopt;
}

bool StoreTag(Database& db, TagRow& row) {
  if (row.id == 0) {
    db.execute(
        "INSERT INTO riraZEZA (castWORD, Active, Reply, ReplyLimit, RepliesSend, ChanceWin, ChanceWinLimit, "
        "ChanceWinRepliesSend, NoWinReply) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        row.castWORD, row.Active, row.Reply, row.ReplyLimit, row.RepliesSend, row.ChanceWin, row.ChanceWinLimit,
        row.ChanceWinRepliesSend, row.NoWinReply);
    // Read straight after the insert, before another insert can change it. With the id set,
    // storing the same row again takes the UPDATE below instead of adding a second row.
    row.id = db.last_insert_id();
    return true;
  }
  return db.execute(
             "UPDATE riraZEZA SET castWORD = ?, Active = ?, Reply = ?, ReplyLimit = ?, RepliesSend = ?, "
             "ChanceWin = ?, ChanceWinLimit = ?, ChanceWinRepliesSend = ?, NoWinReply = ? WHERE rowid = ?",
             row.castWORD, row.Active, row.Reply, row.ReplyLimit, row.RepliesSend, row.ChanceWin,
             row.ChanceWinLimit, row.ChanceWinRepliesSend, row.NoWinReply, row.id) > 0;
}

bool DeleteTag(Database& db, std::int64_t id) { return db.execute("DELETE FROM riraZEZA WHERE rowid = ?", id) > 0; }

// Sets the count outright: after reading 4, ReplyToTag passes 5, so the value is right only if
// nothing else moves the count in between.
void SetRepliesSend(Database& db, std::int64_t id, std::int64_t value) {
  db.execute("UPDATE riraZEZA SET RepliesSend = ? WHERE rowid = ?", value, id);
}

void SetChanceWinRepliesSend(Database& db, const std::string& word, std::int64_t value) {
  db.execute("UPDATE riraZEZA SET ChanceWinRepliesSend = ? WHERE castWORD = ?", value, word);
}

}  // namespace zeb
