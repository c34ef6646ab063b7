/*
 * Counts open connections through slots that share one ConnectionCounts with the limits. A caller
 * asks room_for first; take checks nothing itself and returns a slot that has added itself to the
 * counts, and release takes it off again. The slot holds the counts weakly, so one that outlives
 * the limits finds nothing to update.
 */
#include "console/server/connection_limits.h"

#include <algorithm>
#include <utility>

namespace zeb {

ConnectionSlot::ConnectionSlot(std::shared_ptr<ConnectionCounts> counts, std::string address, bool this_pc)
    : counts_(counts), address_(std::move(address)), this_pc_(this_pc) {
  ++counts->total;
  if (!this_pc_) ++counts->from_others;
  ++counts->per_address[address_];
}

ConnectionSlot::ConnectionSlot(ConnectionSlot&& other) noexcept
    : counts_(std::move(other.counts_)), address_(std::move(other.address_)), this_pc_(other.this_pc_) {
  other.counts_.reset();
}

ConnectionSlot& ConnectionSlot::operator=(ConnectionSlot&& other) noexcept {
  if (this != &other) {
    release();
    counts_ = std::move(other.counts_);
    address_ = std::move(other.address_);
    this_pc_ = other.this_pc_;
    other.counts_.reset();
  }
  return *this;
}

void ConnectionSlot::release() {
  auto counts = counts_.lock();
  // Cleared first, so a second release finds no counts and returns.
  counts_.reset();
  if (!counts) return;
  --counts->total;
  if (!this_pc_) --counts->from_others;
  auto it = counts->per_address.find(address_);
  // An address with nothing left open is erased, so the map does not grow with past clients.
  if (it != counts->per_address.end() && --it->second == 0) counts->per_address.erase(it);
}

// Keeping back at most max_total - 1 leaves other addresses one place, and the subtraction in
// room_for cannot wrap below zero: with max_total 6 and kept_for_this_pc 10, 5 are kept.
ConnectionLimits::ConnectionLimits(std::size_t max_total, std::size_t max_per_address, std::size_t kept_for_this_pc)
    : max_total_(max_total),
      max_per_address_(max_per_address),
      kept_for_this_pc_(std::min(kept_for_this_pc, max_total > 0 ? max_total - 1 : 0)) {}

ConnectionLimits::Room ConnectionLimits::room_for(const std::string& address, bool this_pc) const {
  if (from(address) >= max_per_address_) return Room::kNoneForAddress;
  if (counts_->total >= max_total_) return Room::kNoneInAll;
  if (!this_pc && counts_->from_others >= max_total_ - kept_for_this_pc_) return Room::kNoneInAll;
  return Room::kYes;
}

ConnectionSlot ConnectionLimits::take(const std::string& address, bool this_pc) {
  return ConnectionSlot(counts_, address, this_pc);
}

std::size_t ConnectionLimits::from(const std::string& address) const {
  auto it = counts_->per_address.find(address);
  return it == counts_->per_address.end() ? 0 : it->second;
}

}  // namespace zeb
