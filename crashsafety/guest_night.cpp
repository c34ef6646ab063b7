#include "crashsafety/guest_night.h"

#include <algorithm>
#include <random>

namespace zeb::testing {

std::string GuestNight::Phone(int guest) { return "+4477009" + std::to_string(10000 + guest); }

GuestNight::GuestNight(unsigned seed, int keyword_guests) {
  using After = GuestSms::After;
  // Plain messages: 100 from 50 guests.
  for (int i = 0; i < 100; ++i) {
    const std::string text = "kill test " + std::to_string(1000 + i);
    first_.push_back({Phone(i % 50), text});
    expected_.messages[text] = 1;
  }
  // Votes: 20 voters, each sending its letter three times.
  for (int voter = 0; voter < 20; ++voter) {
    const char letter = static_cast<char>('a' + voter % 4);
    for (int i = 0; i < 3; ++i) first_.push_back({Phone(50 + voter), std::string(1, letter)});
    ++expected_.votes[static_cast<char>(letter - 'a' + 'A')];
  }
  // The keyword: guests once each, each answered once.
  for (int guest = 70; guest < 110; ++guest) {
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
      second_.push_back({Phone(guest), std::string("LeaveGroup ") + kGroup, After::kJoined});
    } else {
      expected_.members.insert(Phone(guest));
    }
  }
  // Opt-outs after a message of their own.
  for (int guest = 180; guest < 195; ++guest) {
    const std::string text = "stopper " + std::to_string(guest);
    first_.push_back({Phone(guest), text});
    expected_.messages[text] = 1;
    second_.push_back({Phone(guest), "stop", After::kStored});
    expected_.opted_out.insert(Phone(guest));
  }
  std::mt19937 random(seed);
  std::shuffle(first_.begin(), first_.end(), random);
}

}  // namespace zeb::testing
