// A night of guests' SMS for the crash tests, and what handling each of
// them exactly once leaves behind. The mix: plain messages, votes from
// repeat voters, a keyword with a counted reply, screen names, group joins
// and leaves, opt-outs, and the private chat (joins, relays between
// guests, a relay to nobody, a block and the relay it stops, leaves). A
// leave, an opt-out or a relay only means something after the SMS it
// follows, so those come in a second phase that the test sends once the
// earlier SMS's effect is committed (GuestSms::after).
//
// A chat text names another guest by chat ID, the ID of the guest's row,
// which is known only once that guest's first SMS is in: such a text holds
// "{#N}" for the ID of guest N, filled in when it is sent (Fill).
// Test code only.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zeb::testing {

struct GuestSms {
  std::string number;  // "+44..."
  std::string text;    // may hold "{#N}"
  // Due once: kJoined the sender is in the group, kStored the sender's
  // message is stored, kInChat the sender and the peer are in the chat,
  // kBlockedByPeer the peer has blocked the sender.
  enum class After { kNothing, kJoined, kStored, kInChat, kBlockedByPeer } after = After::kNothing;
  int peer = -1;  // the other guest of a chat command
};

struct NightEffects {
  std::map<std::string, int> messages;            // Msg -> rows (each 1)
  std::map<char, int> votes;                      // answer letter -> votes
  std::set<std::string> members;                  // numbers in the group
  std::map<std::string, std::string> names;       // number -> screen name
  std::set<std::string> opted_out;                // numbers without a Numbers row
  int tag_replies = 0;                            // RepliesSend of the tag
  std::multiset<std::pair<std::string, std::string>> sent;  // (number, text) of every SMS sent; may hold "{#N}"
  std::set<std::string> in_chat;                  // numbers whose ActiveChatUser is set
  std::set<std::pair<std::string, std::string>> chat_blocks;  // (who blocks, who is blocked)
  std::multiset<std::string> chat_log;            // Activity of every ChatLogs row; may hold "{#N}"
  std::multiset<std::string> announced;           // the chat system's screen messages; may hold "{#N}"
};

class GuestNight {
 public:
  static constexpr const char* kTag = "prize";
  static constexpr const char* kTagReply = "You won a drink at the bar";
  static constexpr const char* kGroup = "quiz";
  static constexpr const char* kChatName = "Club";
  static constexpr const char* kChatJoinMessage = "Text USER and an ID to chat";

  // keyword_guests (up to 40) each send the keyword once; the rest of the
  // 40 send a plain message instead. chat_guests (2 to 40) chat round a ring.
  GuestNight(unsigned seed, int keyword_guests, int chat_guests);

  // The first phase, shuffled; then the second, in order.
  const std::vector<GuestSms>& first() const { return first_; }
  const std::vector<GuestSms>& second() const { return second_; }
  const NightEffects& expected() const { return expected_; }
  std::size_t size() const { return first_.size() + second_.size(); }

  static std::string Phone(int guest);
  // The text with every "{#N}" replaced by id_of(N).
  static std::string Fill(const std::string& text, const std::function<std::string(int guest)>& id_of);

 private:
  std::vector<GuestSms> first_, second_;
  NightEffects expected_;
};

}  // namespace zeb::testing
