/*
 * Fills in the readable form of the guests' numbers in the NumberKeys table. A caller walks the
 * waiting keys by passing each result's last_id as the next after_id, and knows it is done when a
 * batch comes back with fewer keys than the limit.
 */
#include "console/users/number_keys.h"

#include <utility>
#include <vector>

#include "common/encoder/stored_text.h"

namespace zeb {

std::string ShownNumber(std::string_view stored) {
  if (stored.empty()) return {};
  try {
    return "+" + DecodeStoredText(stored);
  } catch (const ConversionError&) {
    return std::string(stored);
  }
}

std::int64_t NumberKeys::Pending() {
  // count(*) gives one row even for an empty table, so the result is dereferenced without a test.
  return db_.query_one("SELECT count(*) FROM NumberKeys WHERE Shown IS NULL")->at(0).as_int();
}

NumberKeys::Decoded NumberKeys::DecodeBatch(std::int64_t after_id, std::int64_t limit) {
  Transaction transaction(db_);
  std::vector<std::pair<std::int64_t, std::optional<std::string>>> keys;
  {
    // The inner block ends this read before the same table is changed below. The third column
    // tells a guest that is gone from one whose number is empty.
    Statement waiting = db_.prepare(
        "SELECT k.ID, n.UserNumber, n.ID IS NOT NULL FROM NumberKeys k LEFT JOIN Numbers n ON n.ID = k.ID "
        "WHERE k.ID > ? AND k.Shown IS NULL ORDER BY k.ID LIMIT ?");
    waiting.bind(1, after_id);
    waiting.bind(2, limit);
    while (waiting.step()) {
      std::optional<std::string> shown;
      if (waiting.column(2).as_bool()) shown = ShownNumber(waiting.column(1).as_text());
      keys.emplace_back(waiting.column(0).as_int(), std::move(shown));
    }
  }
  Decoded decoded{.count = static_cast<std::int64_t>(keys.size()), .last_id = after_id};
  for (const auto& [id, shown] : keys) {
    // A key whose guest went while no trigger watched has nothing to show.
    if (shown)
      db_.execute("UPDATE NumberKeys SET Shown = ? WHERE ID = ?", *shown, id);
    else
      db_.execute("DELETE FROM NumberKeys WHERE ID = ?", id);
    // IDs arrive in ascending order, so the last one assigned is the highest.
    decoded.last_id = id;
  }
  transaction.commit();
  return decoded;
}

void NumberKeys::DropOrderIndex() { db_.execute("DROP INDEX IF EXISTS NumberKeysShown"); }

// The same index as the schema's.
void NumberKeys::EnsureOrderIndex() { db_.execute("CREATE INDEX IF NOT EXISTS NumberKeysShown ON NumberKeys (Shown)"); }

}  // namespace zeb
