// The riraZEZA table: one row per keyword tag, read and written with bound
// parameters. Rows are listed as the console's table object keeps them,
// sorted by tag word. Throws DatabaseError.
//
// REQUIRES: loop thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

class Database;

struct TagRow {
  std::int64_t id = 0;         // rowid; 0 for a row not stored yet
  std::string castWORD;        // a null word reads as empty
  bool Active = true;
  std::string Reply;           // null reads as empty
  std::int64_t ReplyLimit = 0;  // 0: no limit
  std::int64_t RepliesSend = 0;
  bool ChanceWin = false;
  std::int64_t ChanceWinLimit = 0;  // 0: no limit
  std::int64_t ChanceWinRepliesSend = 0;
  std::string NoWinReply;  // null reads as empty

  bool operator==(const TagRow&) const = default;
};

// Every row, sorted by tag word (rows of one word in the order stored).
std::vector<TagRow> ListTags(Database& db);
// The words of ActiveTags: active rows with a word, in list order.
std::vector<std::string> ActiveTagWords(Database& db);
// The first row of that word (without regard to case), as the list orders.
std::optional<TagRow> FindTag(Database& db, const std::string& word);
std::optional<TagRow> TagById(Database& db, std::int64_t id);

// Stores row: a new row when row.id is 0 (the id is set), else the row with
// that id. False when that row has gone.
bool StoreTag(Database& db, TagRow& row);
// False when the row had gone.
bool DeleteTag(Database& db, std::int64_t id);

// The counters ReplyToTag moves.
void SetRepliesSend(Database& db, std::int64_t id, std::int64_t value);
// Every row with that word, as the tag counts its wins across them.
void SetChanceWinRepliesSend(Database& db, const std::string& word, std::int64_t value);

}  // namespace zeb
