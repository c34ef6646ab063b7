/*
 * Answers the grids' reads of a queue, either as a page of rows or as the changes since a version.
 * Both refresh the counts first, then read the rows from the database and attach the version from
 * the queue's change log.
 */
#include "console/moderation/queue_pages.h"

#include <algorithm>

namespace zeb {
namespace {

using nlohmann::json;

// Pages continue from the last id and not from a row offset, so rows leaving the queue between two
// reads do not make the next page skip any.
constexpr std::string_view kRowsAfter =
    "SELECT id, User, Msg, Time FROM Messages WHERE State = ? AND id > ? ORDER BY id ASC LIMIT ?";
constexpr std::string_view kRowInQueue = "SELECT id, User, Msg, Time FROM Messages WHERE id = ? AND State = ?";

std::string_view StateOf(QueueName queue) { return StoredState(queue == QueueName::kAwaiting ? MessageState::kAuth : MessageState::kStack); }

const QueueChangeLog& ChangesOf(const QueueCounts& counts, QueueName queue) {
  return queue == QueueName::kAwaiting ? counts.awaiting_changes() : counts.stack_changes();
}

json RowJson(const Row& row) {
  return {{"id", row["id"].as_int()},
          {"user", row["User"].as_text()},
          {"msg", row["Msg"].as_text()},
          {"time", row["Time"].as_text()}};
}

}  // namespace

json QueuePage(Database& db, QueueCounts& counts, QueueName queue, std::int64_t after, int limit) {
  // If another program writes between this and the query, the rows are newer than the version, and
  // the next request for changes simply names them again.
  counts.RefreshNow();
  // One row more than asked tells whether another page follows.
  const std::vector<Row> rows = db.query(kRowsAfter, StateOf(queue), after, limit + 1);
  json out = json::array();
  // With limit 100, 101 rows found means 100 are sent and "more" is true.
  for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(limit); ++i) out.push_back(RowJson(rows[i]));
  return {{"rows", std::move(out)},
          {"more", rows.size() > static_cast<std::size_t>(limit)},
          {"version", ChangesOf(counts, queue).version()}};
}

json QueueChangesSince(Database& db, QueueCounts& counts, QueueName queue, std::uint64_t since) {
  counts.RefreshNow();
  const QueueChangeLog& log = ChangesOf(counts, queue);
  std::optional<std::vector<std::int64_t>> ids = log.ChangedSince(since);
  if (!ids) return {{"version", log.version()}, {"reset", true}};
  // The log gives the order of latest change; the answer promises ascending ids.
  std::sort(ids->begin(), ids->end());
  json rows = json::array(), removed = json::array();
  for (const std::int64_t id : *ids) {
    // An id no longer in this queue counts as removed, even if it came and went since the page
    // last asked.
    if (const std::optional<Row> row = db.query_one(kRowInQueue, id, StateOf(queue)))
      rows.push_back(RowJson(*row));
    else
      removed.push_back(id);
  }
  return {{"version", log.version()}, {"rows", std::move(rows)}, {"removed", std::move(removed)}};
}

}  // namespace zeb
