/*
 * Builds the SMS of the night in the constructor and, beside each one, records in expected_ what
 * handling it once should leave. Every kind of SMS has its own range of guest numbers, from the
 * plain messages at 0 to the chat at 195 and up, so one guest's effects do not disturb another
 * kind. Chat IDs are unknown at this point, so texts and expected effects carry placeholders from
 * Id, which Fill later replaces.
 */
#include "crashsafety/guest_night.h"

#include <algorithm>
#include <random>

namespace zeb::testing {

// Adding 10000 keeps the last part at five digits: guest 7 becomes +447700910007.
std::string GuestNight::Phone(int guest) { return "+4477009" + std::to_string(10000 + guest); }

// Copies the text between placeholders and puts in each ID as it goes; inserted text is not
// scanned again. In "user{#196} hi" the brace is at 4 and its end at 9, so the three characters
// from 6 give 196. Each "{#" needs a number and a closing brace.
std::string GuestNight::Fill(const std::string& text, const std::function<std::string(int guest)>& id_of) {
  std::string filled;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("{#", from)) != std::string::npos;) {
    const std::size_t end = text.find('}', at);
    filled += text.substr(from, at - from) + id_of(std::stoi(text.substr(at + 2, end - at - 2)));
    from = end + 1;
  }
  return filled + text.substr(from);
}

namespace {

std::string Id(int guest) { return "{#" + std::to_string(guest) + "}"; }

}  // namespace

GuestNight::GuestNight(unsigned seed, int keyword_guests, int chat_guests) {
  using After = GuestSms::After;
  // Plain messages: 100 from 50 guests.
  for (int i = 0; i < 100; ++i) {
    // Each text is unique, so a row counted twice can be traced to its SMS. The guests without the
    // keyword use numbers from 2070 up, clear of 1000 to 1099 here.
    const std::string text = "kill test " + std::to_string(1000 + i);
    first_.push_back({Phone(i % 50), text});
    expected_.messages[text] = 1;
  }
  // Votes: 20 voters, each sending its letter three times.
  for (int voter = 0; voter < 20; ++voter) {
    const char letter = static_cast<char>('a' + voter % 4);
    for (int i = 0; i < 3; ++i) first_.push_back({Phone(50 + voter), std::string(1, letter)});
    // Raised once per voter, outside the loop that sends, because repeats must not add votes.
    // Twenty voters over four letters make 5 each, under the capital letter.
    ++expected_.votes[static_cast<char>(letter - 'a' + 'A')];
  }
  // The keyword: guests once each, each answered once.
  for (int guest = 70; guest < 110; ++guest) {
    // With keyword_guests at 10, guests 70 to 79 send the keyword and 80 to 109 a plain message,
    // so the block is 40 SMS either way.
    if (guest - 70 >= keyword_guests) {
      const std::string text = "kill test " + std::to_string(2000 + guest);
      first_.push_back({Phone(guest), text});
      expected_.messages[text] = 1;
      continue;
    }
    first_.push_back({Phone(guest), kTag});
    ++expected_.tag_replies;
    expected_.sent.insert({Phone(guest), kTagReply});
  }
  // Screen names.
  for (int guest = 110; guest < 140; ++guest) {
    const std::string name = "Guest" + std::to_string(guest);
    first_.push_back({Phone(guest), "name " + name});
    expected_.names[Phone(guest)] = name;
  }
  // Group joins; the first 20 leave again.
  for (int guest = 140; guest < 180; ++guest) {
    first_.push_back({Phone(guest), std::string("JoinGroup ") + kGroup});
    if (guest < 160) {
      // These guests are left out of the expected members, so only 160 to 179 remain.
      second_.push_back({Phone(guest), std::string("LeaveGroup ") + kGroup, After::kJoined});
    } else {
      expected_.members.insert(Phone(guest));
    }
  }
  // Opt-outs after a message of their own.
  for (int guest = 180; guest < 195; ++guest) {
    const std::string text = "stopper " + std::to_string(guest);
    first_.push_back({Phone(guest), text});
    // The message stays expected after the opt-out; it is the guest's Numbers row that has to go.
    expected_.messages[text] = 1;
    second_.push_back({Phone(guest), "stop", After::kStored});
    expected_.opted_out.insert(Phone(guest));
  }
  // The chat: chat_guests join and each texts the next one round the ring;
  // the first blocks the second, whose relay to the first then goes
  // nowhere; the first also texts an ID nobody has; a quarter as many more
  // join and leave.
  const std::string system(kChatName);
  // A join leaves three traces: the welcome SMS, a log row, and a screen message that also names
  // the chat system.
  const auto joins = [&](int guest) {
    first_.push_back({Phone(guest), "joinchat"});
    expected_.sent.insert(
        {Phone(guest), "Welcome to " + system + ", your ID is " + Id(guest) + "\n" + kChatJoinMessage});
    expected_.chat_log.insert("User" + Id(guest) + " has joined");
    expected_.announced.insert("User" + Id(guest) + " has joined " + system);
  };
  constexpr int kRing = 195;
  const int ring = chat_guests, leavers = chat_guests / 4;
  for (int i = 0; i < ring; ++i) {
    // The remainder closes the ring: with 4 guests, 198 texts 195. Two guests are the least that
    // give the block below a second person in the chat.
    const int guest = kRing + i, peer = kRing + (i + 1) % ring;
    joins(guest);
    expected_.in_chat.insert(Phone(guest));
    const std::string body = "see you at the bar " + std::to_string(guest);
    second_.push_back({Phone(guest), "user" + Id(peer) + " " + body, After::kInChat, peer});
    expected_.sent.insert({Phone(peer), "User" + Id(guest) + ": " + body});
    expected_.chat_log.insert("Message from USER" + Id(guest) + " to USER" + Id(peer));
  }
  const int blocker = kRing, blocked = kRing + 1;
  second_.push_back({Phone(blocker), "blockuser" + Id(blocked), After::kInChat, blocked});
  expected_.chat_blocks.insert({Phone(blocker), Phone(blocked)});
  expected_.sent.insert({Phone(blocked), "USER" + Id(blocker) + " has declined receiving further messages from you"});
  expected_.chat_log.insert("User" + Id(blocker) + " blocked User" + Id(blocked));
  // Adds nothing to expected_, so a relayed SMS or a log row for it shows up as a difference. It
  // waits for the block, since before that it would be delivered.
  second_.push_back({Phone(blocked), "user" + Id(blocker) + " are you there", After::kBlockedByPeer, blocker});
  // 99999 is a literal ID, not a placeholder, so Fill leaves it alone.
  second_.push_back({Phone(blocker), "user99999 anyone", After::kInChat});
  expected_.sent.insert({Phone(blocker), "Your message was not sent, the USER you tried to send is has not joined " +
                                             system + " or was not found."});
  expected_.chat_log.insert("Message from USER" + Id(blocker) + " to UNKNOWN USER(99999), message not sent");
  // Leavers are numbered after the ring and are not put in in_chat, but their join and leave rows
  // are still expected.
  for (int guest = kRing + ring; guest < kRing + ring + leavers; ++guest) {
    joins(guest);
    second_.push_back({Phone(guest), "leavechat", After::kInChat});
    expected_.chat_log.insert("USER " + Id(guest) + " has left chat");
    expected_.announced.insert("USER " + Id(guest) + " has left chat " + system);
  }
  std::mt19937 random(seed);
  // Only the first phase is shuffled, as the second has SMS that build on each other. The expected
  // effects do not depend on the order, and the seed makes it repeatable.
  std::shuffle(first_.begin(), first_.end(), random);
}

}  // namespace zeb::testing
