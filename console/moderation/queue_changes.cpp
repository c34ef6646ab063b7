/*
 * Keeps a bounded log of version and id pairs and finds what changed since a version by binary
 * search, which relies on ascending versions. complete_after_ is the oldest version it can answer
 * for.
 */
#include "console/moderation/queue_changes.h"

#include <algorithm>
#include <unordered_set>

namespace zeb {

void QueueChangeLog::Record(std::uint64_t version, std::int64_t id) {
  kept_.emplace_back(version, id);
  version_ = version;
  if (kept_.size() > kKept) {
    // If version 1 is dropped, a page at version 1 can still be answered, but one at version 0
    // cannot.
    complete_after_ = kept_.front().first;
    kept_.pop_front();
  }
}

void QueueChangeLog::Forget(std::uint64_t version) {
  kept_.clear();
  version_ = version;
  complete_after_ = version;
}

std::optional<std::vector<std::int64_t>> QueueChangeLog::ChangedSince(std::uint64_t since) const {
  if (since < complete_after_ || since > version_) return std::nullopt;
  const auto first = std::upper_bound(kept_.begin(), kept_.end(), since,
                                      [](std::uint64_t v, const auto& change) { return v < change.first; });
  std::vector<std::int64_t> ids;
  // Ids 7, 8, 7 at versions 1, 2, 3 come out as 8, 7.
  std::unordered_set<std::int64_t> seen;
  // Newest first keeps each id at its latest change; reversed at the end.
  for (auto it = kept_.end(); it != first;) {
    --it;
    if (seen.insert(it->second).second) ids.push_back(it->second);
  }
  std::reverse(ids.begin(), ids.end());
  return ids;
}

}  // namespace zeb
