// Which messages entered, left or changed in one queue (the awaiting or the
// stack queue) and at which version, so that a page showing the queue as of
// version v asks what changed since and reads only those rows. The latest
// kKept changes are kept; a page further behind reads the queue again from
// its first page.
//
// REQUIRES: loop thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace zeb {

class QueueChangeLog {
 public:
  static constexpr std::size_t kKept = 4096;

  // REQUIRES: version above every version recorded before.
  void Record(std::uint64_t version, std::int64_t id);
  // What changed up to version is not known (the queue was counted again).
  void Forget(std::uint64_t version);

  // The ids changed after since, each once, in the order of their latest
  // change; nullopt when since is older than what is kept, or newer than
  // this queue has been (a page of an earlier run).
  std::optional<std::vector<std::int64_t>> ChangedSince(std::uint64_t since) const;

  std::uint64_t version() const { return version_; }

 private:
  std::deque<std::pair<std::uint64_t, std::int64_t>> kept_;  // ascending version
  std::uint64_t version_ = 0;
  // Every change after this version is kept.
  std::uint64_t complete_after_ = 0;
};

}  // namespace zeb
