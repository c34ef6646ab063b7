// What an incoming vote text votes for. Every "vote" is taken out in any
// letter case, then every blank; what is left, in capitals, must be one
// letter A to Z. A text that leaves nothing or only digits ("vote",
// "vote 2", "7") is no vote at all; anything else is a rejected vote.
// Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

struct VoteAnswer {
  enum class Kind { kNone, kRejected, kLetter };
  Kind kind = Kind::kNone;
  char letter = 0;     // 'A' to 'Z' for kLetter
  std::string reason;  // for kRejected: why, for the error log
};

VoteAnswer ReadVoteAnswer(std::string_view text);

}  // namespace zeb
