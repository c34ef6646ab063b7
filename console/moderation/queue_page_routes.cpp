/*
 * Registers two GET routes for each moderation queue: one answers a page of rows after a given id,
 * the other what changed since a given version. A client reads the first page, keeps the version
 * that came with it and sends it back as since. NumberParam checks the numbers before the queue is
 * read, so a bad one ends the request with a 400. The handlers hold m by reference, so it must
 * outlive their use.
 */
#include <charconv>
#include <limits>

#include "console/moderation/moderation.h"
#include "console/moderation/moderation_routes.h"
#include "console/moderation/queue_pages.h"
#include "console/server/response.h"
#include "console/server/router.h"

namespace zeb {
namespace {

// A query parameter that must be a whole number from min to max; absent
// gives fallback.
std::int64_t NumberParam(const Request& request, const std::string& name, std::int64_t fallback, std::int64_t min,
                         std::int64_t max) {
  const auto it = request.query.find(name);
  if (it == request.query.end()) return fallback;
  const std::string& text = it->second;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so "1x" parses as 1 and is refused only
  // by the end check. A value too large for 64 bits sets ec. A parameter that is present but empty
  // is refused too; it doesn't get the fallback.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    throw HttpError(400, name + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  return value;
}

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

}  // namespace

void RegisterQueuePageRoutes(Router& router, Moderation& m) {
  for (const auto& [path, name] : {std::pair{std::string("/api/moderation/awaiting"), QueueName::kAwaiting},
                                   std::pair{std::string("/api/moderation/stack"), QueueName::kStack}}) {
    const QueueName queue = name;  // a lambda may not capture a structured binding before clang 16
    router.add(Method::Get, path, [&m, queue](const Request& request) {
      const std::int64_t after = NumberParam(request, "after", 0, 0, kLargest);
      const int limit = static_cast<int>(NumberParam(request, "limit", kQueuePageRows, 1, kMaxQueuePageRows));
      return Response::json(QueuePage(m.ctx.db, m.counts, queue, after, limit));
    });
    router.add(Method::Get, path + "/changes", [&m, queue](const Request& request) {
      // The minimum of 0 has ruled out negative numbers, which this cast would turn into huge
      // versions.
      const auto since = static_cast<std::uint64_t>(NumberParam(request, "since", 0, 0, kLargest));
      return Response::json(QueueChangesSince(m.ctx.db, m.counts, queue, since));
    });
  }
}

}  // namespace zeb
