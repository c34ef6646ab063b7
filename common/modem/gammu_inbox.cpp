#include "common/modem/gammu_inbox.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/modem/gammu_sms_codec.h"
#include "common/modem/gammu_text.h"

namespace zeb::gammu {
namespace {

// Walks every stored part; visit gets each as the device returned it. A
// corrupted message is skipped. One message buffer serves the whole walk.
GSM_Error for_each_stored(GSM_StateMachine* machine, const std::function<void(const GSM_SMSMessage&)>& visit) {
  MultiSms cursor = new_multi_sms();
  bool start = true;
  // Bounded so a driver that never says "empty" cannot keep us here.
  for (int step = 0; step < 100000; ++step) {
    cursor->Number = 0;
    GSM_Error error = GSM_GetNextSMS(machine, cursor.get(), start ? TRUE : FALSE);
    start = false;
    if (error == ERR_EMPTY) return ERR_NONE;
    if (error == ERR_CORRUPTED) continue;
    if (error != ERR_NONE) return error;
    for (int i = 0; i < cursor->Number; ++i) visit(cursor->SMS[i]);
  }
  return ERR_NONE;
}

// Reads the parts at these places (folder, place inside it) one by one; a
// place emptied since it was listed, and a corrupted part, are skipped.
GSM_Error for_each_listed(GSM_StateMachine* machine, const std::vector<SmsLocation>& listed,
                          const std::function<void(const GSM_SMSMessage&)>& visit) {
  MultiSms cursor = new_multi_sms();
  for (const SmsLocation& where : listed) {
    cursor->Number = 1;
    cursor->SMS[0].Folder = where.folder;
    cursor->SMS[0].Location = where.location;
    GSM_Error error = GSM_GetSMS(machine, cursor.get());
    if (error == ERR_EMPTY || error == ERR_CORRUPTED) continue;
    if (error != ERR_NONE) return error;
    for (int i = 0; i < cursor->Number; ++i) visit(cursor->SMS[i]);
  }
  return ERR_NONE;
}

SmsLocation location_of(const GSM_SMSMessage& part) { return {part.Folder, part.Location}; }

bool is_concatenated(const GSM_UDHHeader& udh) {
  return (udh.Type == UDH_ConcatenatedMessages || udh.Type == UDH_ConcatenatedMessages16bit) && udh.AllParts > 1;
}

// What is kept of one part of a multi-part SMS until the rest is read.
struct HeldPart {
  int number = 0;
  std::vector<unsigned char> units;
  std::optional<WallTime> time;
};

// The parts read so far of one multi-part SMS.
class Sequence {
 public:
  explicit Sequence(const GSM_SMSMessage& first) : sender_(to_utf8(first.Number)), udh_(first.UDH) {}

  bool takes(const GSM_SMSMessage& part) const {
    const GSM_UDHHeader& udh = part.UDH;
    return udh.Type == udh_.Type && udh.ID8bit == udh_.ID8bit && udh.ID16bit == udh_.ID16bit &&
           udh.AllParts == udh_.AllParts && to_utf8(part.Number) == sender_;
  }

  // A part stored twice is kept once but deleted with the others.
  void add(const GSM_SMSMessage& part) {
    locations_.push_back(location_of(part));
    auto at = std::lower_bound(parts_.begin(), parts_.end(), part.UDH.PartNumber,
                               [](const HeldPart& held, int number) { return held.number < number; });
    if (at != parts_.end() && at->number == part.UDH.PartNumber) return;
    HeldPart held{.number = part.UDH.PartNumber, .time = to_wall_time(part.DateTime)};
    append_text_units(part, held.units);
    parts_.insert(at, std::move(held));
  }

  bool complete() const {
    return static_cast<int>(parts_.size()) == udh_.AllParts && parts_.front().number == 1 &&
           parts_.back().number == udh_.AllParts;
  }

  bool still_waiting(WallTime now) const {
    std::optional<WallTime> newest;
    for (const HeldPart& part : parts_) {
      if (part.time && (!newest || *part.time > *newest)) newest = part.time;
    }
    return newest && now - *newest < kIncompleteHold;
  }

  // The parts there, in order; a gap (a part that never came) is marked
  // in the text, so nobody takes the rest for the whole message.
  InboxItem item(WallTime now) && {
    std::string text;
    std::vector<unsigned char> run;  // consecutive parts, joined before decoding (a character may span two)
    std::vector<int> numbers;
    int expected = 1;
    for (const HeldPart& part : parts_) {
      if (part.number != expected) {
        text += to_utf8(run.data(), run.size() / 2);
        run.clear();
        text += kMissingPartMark;
      }
      run.insert(run.end(), part.units.begin(), part.units.end());
      numbers.push_back(part.number);
      expected = part.number + 1;
    }
    text += to_utf8(run.data(), run.size() / 2);
    if (expected <= udh_.AllParts) text += kMissingPartMark;
    const int missing = udh_.AllParts - static_cast<int>(parts_.size());
    std::string key = sender_ + "/" + std::to_string(udh_.Type == UDH_ConcatenatedMessages16bit ? udh_.ID16bit : udh_.ID8bit) +
                      "/" + std::to_string(udh_.AllParts);
    return InboxItem{.phone = std::move(sender_),
                     .text = std::move(text),
                     .time = parts_.front().time.value_or(now),
                     .locations = std::move(locations_),
                     .missing_parts = missing,
                     .concat_key = std::move(key),
                     .part_numbers = std::move(numbers)};
  }

 private:
  std::string sender_;
  GSM_UDHHeader udh_;
  std::vector<HeldPart> parts_;  // by part number
  std::vector<SmsLocation> locations_;
};

InboxItem single_item(const GSM_SMSMessage& part, WallTime now) {
  std::vector<unsigned char> units;
  append_text_units(part, units);
  return InboxItem{.phone = to_utf8(part.Number),
                   .text = to_utf8(units.data(), units.size() / 2),
                   .time = to_wall_time(part.DateTime).value_or(now),
                   .locations = {location_of(part)}};
}

}  // namespace

GSM_Error read_received(GSM_StateMachine* machine, GSM_MemoryType memory, WallTime now,
                        const std::function<void(InboxItem&&)>& each, const std::vector<SmsLocation>* listed) {
  std::vector<Sequence> open;  // in the order of their first part read
  auto take = [&](const GSM_SMSMessage& part) {
    if (part.Memory != memory || part.PDU != SMS_Deliver) return;
    if (!is_concatenated(part.UDH)) {
      each(single_item(part, now));
      return;
    }
    auto sequence = std::find_if(open.begin(), open.end(), [&](const Sequence& s) { return s.takes(part); });
    if (sequence == open.end()) sequence = open.emplace(open.end(), part);
    sequence->add(part);
    if (sequence->complete()) {
      InboxItem item = std::move(*sequence).item(now);
      open.erase(sequence);
      each(std::move(item));
    }
  };
  GSM_Error error = listed ? for_each_listed(machine, *listed, take) : for_each_stored(machine, take);
  if (error != ERR_NONE) return error;
  for (Sequence& sequence : open) {
    if (!sequence.still_waiting(now)) each(std::move(sequence).item(now));
  }
  return ERR_NONE;
}

GSM_Error delete_parts(GSM_StateMachine* machine, const std::vector<SmsLocation>& locations) {
  for (const SmsLocation& where : locations) {
    GSM_SMSMessage sms{};
    // The listing numbers parts flat over all folders (folder 0); the AT
    // driver reads a folder given with that number as an index inside the
    // folder, and the part would stay on the modem.
    sms.Folder = 0;
    sms.Location = where.location;
    GSM_Error error = GSM_DeleteSMS(machine, &sms);
    if (error != ERR_NONE && error != ERR_EMPTY) return error;
  }
  return ERR_NONE;
}

GSM_Error delete_memory(GSM_StateMachine* machine, GSM_MemoryType memory) {
  std::vector<SmsLocation> locations;
  // Collected first: deleting while walking would confuse the walk.
  GSM_Error error = for_each_stored(machine, [&](const GSM_SMSMessage& part) {
    if (part.Memory == memory) locations.push_back(location_of(part));
  });
  if (error != ERR_NONE) return error;
  return delete_parts(machine, locations);
}

}  // namespace zeb::gammu
