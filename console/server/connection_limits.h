// How many connections a listener holds open, in all and per client address,
// against its caps, so that one client (or many) cannot use up the
// program's file handles. Every open connection, the event stream's
// included, holds one ConnectionSlot; the slot gives its place back when it
// is released or destroyed. Room is always kept for the PC itself (the
// operator's console and its output screen): other addresses together may
// fill the cap in all only up to that room. Loop thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace zeb {

struct ConnectionCounts {
  std::size_t total = 0;
  std::size_t from_others = 0;  // not from the PC itself
  std::map<std::string, std::size_t> per_address;
};

class ConnectionSlot {
 public:
  ConnectionSlot() = default;
  ConnectionSlot(std::shared_ptr<ConnectionCounts> counts, std::string address, bool this_pc);
  ~ConnectionSlot() { release(); }
  ConnectionSlot(ConnectionSlot&& other) noexcept;
  ConnectionSlot& operator=(ConnectionSlot&& other) noexcept;
  ConnectionSlot(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(const ConnectionSlot&) = delete;

  // Gives the place back (once; also harmless after the limits have gone).
  void release();

 private:
  std::weak_ptr<ConnectionCounts> counts_;
  std::string address_;
  bool this_pc_ = false;
};

class ConnectionLimits {
 public:
  // REQUIRES: both caps at least 1. kept_for_this_pc is kept below max_total.
  ConnectionLimits(std::size_t max_total, std::size_t max_per_address, std::size_t kept_for_this_pc = 0);

  enum class Room { kYes, kNoneInAll, kNoneForAddress };
  // Whether one more connection from address (the PC itself or not) fits.
  Room room_for(const std::string& address, bool this_pc) const;
  // REQUIRES: room_for(address, this_pc) == kYes.
  ConnectionSlot take(const std::string& address, bool this_pc);

  std::size_t total() const { return counts_->total; }
  std::size_t from_others() const { return counts_->from_others; }
  std::size_t from(const std::string& address) const;
  std::size_t max_total() const { return max_total_; }
  std::size_t max_per_address() const { return max_per_address_; }
  std::size_t kept_for_this_pc() const { return kept_for_this_pc_; }

 private:
  std::size_t max_total_;
  std::size_t max_per_address_;
  std::size_t kept_for_this_pc_;
  std::shared_ptr<ConnectionCounts> counts_ = std::make_shared<ConnectionCounts>();
};

}  // namespace zeb
