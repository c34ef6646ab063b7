// The screen list: DisplayedMessages holds up to 200 entries, entry 1 the
// most recently received of the authorised messages on screen. The display
// rotation fills it; the tag renderer reads entries 1 to DisplayCount.
//
// REQUIRES: loop thread.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace zeb {

// One screen entry; text fields hold the Messages column of the same name.
struct TMessages {
  std::string id;
  std::string Number;  // stored form; empty for placeholders
  std::string UserID;
  std::string User;
  std::string Gender;  // "Male", "Female" or empty
  std::string Msg;
  std::string Time;
  std::int32_t BubbleTracker = 0;
  bool ActiveChatUser = false;
};

class DisplayedMessages {
 public:
  static constexpr int kCapacity = 200;

  // k: 1 to 200. Throws std::out_of_range outside.
  TMessages& entry(int k) { return entries_.at(Index(k)); }
  const TMessages& entry(int k) const { return entries_.at(Index(k)); }

  // Empties entries 1 to n (texts empty, BubbleTracker 0).
  void Clear(int n) {
    for (int k = 1; k <= n && k <= kCapacity; ++k) entry(k) = TMessages{};
  }

 private:
  static std::size_t Index(int k) {
    if (k < 1 || k > kCapacity) throw std::out_of_range("screen entry " + std::to_string(k));
    return static_cast<std::size_t>(k - 1);
  }
  std::array<TMessages, kCapacity> entries_{};
};

}  // namespace zeb
