// How many connections the server holds open, in all and per client address,
// against its caps, so that one client (or many) cannot use up the
// program's file handles. Every open connection, the event stream's
// included, holds one ConnectionSlot; the slot gives its place back when it
// is released or destroyed. Loop thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace zeb {

struct ConnectionCounts {
  std::size_t total = 0;
  std::map<std::string, std::size_t> per_address;
};

class ConnectionSlot {
 public:
  ConnectionSlot() = default;
  ConnectionSlot(std::shared_ptr<ConnectionCounts> counts, std::string address);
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
};

class ConnectionLimits {
 public:
  // REQUIRES: both caps at least 1.
  ConnectionLimits(std::size_t max_total, std::size_t max_per_address);

  enum class Room { kYes, kNoneInAll, kNoneForAddress };
  // Whether one more connection from address fits.
  Room room_for(const std::string& address) const;
  // REQUIRES: room_for(address) == kYes.
  ConnectionSlot take(const std::string& address);

  std::size_t total() const { return counts_->total; }
  std::size_t from(const std::string& address) const;
  std::size_t max_total() const { return max_total_; }
  std::size_t max_per_address() const { return max_per_address_; }

 private:
  std::size_t max_total_;
  std::size_t max_per_address_;
  std::shared_ptr<ConnectionCounts> counts_ = std::make_shared<ConnectionCounts>();
};

}  // namespace zeb
