// The awaiting and stack queues as the grids read them: a page of rows
// after a given id (oldest first), and the rows that changed since a
// version, so a live update carries only those. Each answer carries the
// queue's version as of the rows it holds.
//
// REQUIRES: loop thread.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "common/db/database.h"
#include "console/moderation/queue_counts.h"

namespace zeb {

enum class QueueName { kAwaiting, kStack };

inline constexpr int kQueuePageRows = 100;
inline constexpr int kMaxQueuePageRows = 500;

// {"rows":[{"id","user","msg","time"}...],"more":bool,"version":n}: up to
// limit rows with an id above after. REQUIRES: 1 <= limit <= kMaxQueuePageRows.
nlohmann::json QueuePage(Database& db, QueueCounts& counts, QueueName queue, std::int64_t after, int limit);

// {"version":n,"rows":[...],"removed":[ids]}: the rows changed since that
// are in the queue now, ascending id, and the ids that left it; or
// {"version":n,"reset":true} when since is too old to tell (read the first
// page again).
nlohmann::json QueueChangesSince(Database& db, QueueCounts& counts, QueueName queue, std::uint64_t since);

}  // namespace zeb
