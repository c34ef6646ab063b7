// A night of guests' SMS for the crash tests, and what handling each of
// them exactly once leaves behind. The mix: plain messages, votes from
// repeat voters, a keyword with a counted reply, screen names, group joins
// and leaves, and opt-outs. A leave or an opt-out only means something
// after the SMS it follows, so those come in a second phase that the test
// sends once the first SMS's effect is committed (GuestSms::after).
// Test code only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zeb::testing {

struct GuestSms {
  std::string number;  // "+44..."
  std::string text;
  enum class After { kNothing, kJoined, kStored } after = After::kNothing;
};

struct NightEffects {
  std::map<std::string, int> messages;            // Msg -> rows (each 1)
  std::map<char, int> votes;                      // answer letter -> votes
  std::set<std::string> members;                  // numbers in the group
  std::map<std::string, std::string> names;       // number -> screen name
  std::set<std::string> opted_out;                // numbers without a Numbers row
  int tag_replies = 0;                            // RepliesSend of the tag
  std::multiset<std::pair<std::string, std::string>> sent;  // (number, text) of every SMS sent
};

class GuestNight {
 public:
  static constexpr const char* kTag = "prize";
  static constexpr const char* kTagReply = "You won a drink at the bar";
  static constexpr const char* kGroup = "quiz";

  // keyword_guests (up to 40) each send the keyword once; the rest of the
  // 40 send a plain message instead.
  GuestNight(unsigned seed, int keyword_guests);

  // The first phase, shuffled; then the second, in order.
  const std::vector<GuestSms>& first() const { return first_; }
  const std::vector<GuestSms>& second() const { return second_; }
  const NightEffects& expected() const { return expected_; }
  std::size_t size() const { return first_.size() + second_.size(); }

  static std::string Phone(int guest);

 private:
  std::vector<GuestSms> first_, second_;
  NightEffects expected_;
};

}  // namespace zeb::testing
