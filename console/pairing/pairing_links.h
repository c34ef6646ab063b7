// One-time pairing links: a random token that logs one phone or tablet in
// for the message panel. The token travels only in the link; here it is kept
// as a hash, is good for one use within kLinkValidity, and is compared in
// constant time. A new link replaces the one not yet used. Loop thread.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "common/loop/event_loop.h"

namespace zeb {

class PairingLinks {
 public:
  static constexpr Millis kLinkValidity{5 * 60 * 1000};

  // A fresh token (43 URL-safe characters, 256 random bits), valid from now.
  std::string Issue(SteadyTime now);
  // True once for the current token while it is valid; it is used up then.
  bool Redeem(const std::string& token, SteadyTime now);
  // Time left for the current token, nullopt when there is none.
  std::optional<Millis> TimeLeft(SteadyTime now) const;
  // Withdraws the current token unused.
  void Withdraw() { hash_.reset(); }

 private:
  std::optional<std::array<unsigned char, 32>> hash_;
  SteadyTime expires_{};
};

}  // namespace zeb
