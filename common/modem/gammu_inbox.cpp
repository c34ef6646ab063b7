#include "common/modem/gammu_inbox.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "common/modem/gammu_sms_codec.h"
#include "common/modem/gammu_text.h"

namespace zeb::gammu {
namespace {

// Walks every stored message; visit gets each as the device returned it.
// A corrupted message is skipped.
GSM_Error for_each_stored(GSM_StateMachine* machine, const std::function<void(const GSM_MultiSMSMessage&)>& visit) {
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
    visit(*cursor);
  }
  return ERR_NONE;
}

bool belongs_to(const GSM_SMSMessage& sms, GSM_MemoryType memory) { return sms.Memory == memory; }

std::vector<SmsLocation> locations_of(const GSM_MultiSMSMessage& message) {
  std::vector<SmsLocation> locations;
  for (int i = 0; i < message.Number; ++i) {
    locations.push_back({message.SMS[i].Folder, message.SMS[i].Location});
  }
  return locations;
}

std::optional<WallTime> newest_part_time(const GSM_MultiSMSMessage& message) {
  std::optional<WallTime> newest;
  for (int i = 0; i < message.Number; ++i) {
    auto time = to_wall_time(message.SMS[i].DateTime);
    if (time && (!newest || *time > *newest)) newest = time;
  }
  return newest;
}

bool still_waiting_for_parts(const GSM_MultiSMSMessage& message, WallTime now) {
  if (!is_incomplete(message)) return false;
  auto newest = newest_part_time(message);
  return newest && now - *newest < kIncompleteHold;
}

InboxItem item_from(GSM_MultiSMSMessage& message, WallTime now) {
  InboxItem item;
  item.phone = to_utf8(message.SMS[0].Number);
  item.text = decode_text(message);
  item.time = to_wall_time(message.SMS[0].DateTime).value_or(now);
  item.locations = locations_of(message);
  return item;
}

}  // namespace

InboxRead read_received(GSM_StateMachine* machine, GSM_MemoryType memory, WallTime now) {
  InboxRead result;
  std::vector<MultiSms> parts;
  result.error = for_each_stored(machine, [&](const GSM_MultiSMSMessage& stored) {
    if (stored.Number < 1 || !belongs_to(stored.SMS[0], memory) || stored.SMS[0].PDU != SMS_Deliver) return;
    // One entry per stored part, as the linker expects.
    for (int i = 0; i < stored.Number; ++i) {
      MultiSms part = new_multi_sms();
      part->Number = 1;
      part->SMS[0] = stored.SMS[i];
      parts.push_back(std::move(part));
    }
  });
  if (result.error != ERR_NONE) return result;

  std::vector<MultiSms> messages;
  result.error = link_parts(parts, messages);
  if (result.error != ERR_NONE) return result;
  merge_fragments(messages);
  for (MultiSms& message : messages) {
    if (still_waiting_for_parts(*message, now)) continue;
    result.items.push_back(item_from(*message, now));
  }
  return result;
}

GSM_Error delete_parts(GSM_StateMachine* machine, const std::vector<SmsLocation>& locations) {
  for (const SmsLocation& where : locations) {
    GSM_SMSMessage sms{};
    sms.Folder = where.folder;
    sms.Location = where.location;
    GSM_Error error = GSM_DeleteSMS(machine, &sms);
    if (error != ERR_NONE && error != ERR_EMPTY) return error;
  }
  return ERR_NONE;
}

GSM_Error delete_memory(GSM_StateMachine* machine, GSM_MemoryType memory) {
  std::vector<SmsLocation> locations;
  // Collected first: deleting while walking would confuse the walk.
  GSM_Error error = for_each_stored(machine, [&](const GSM_MultiSMSMessage& stored) {
    for (int i = 0; i < stored.Number; ++i) {
      if (belongs_to(stored.SMS[i], memory)) locations.push_back({stored.SMS[i].Folder, stored.SMS[i].Location});
    }
  });
  if (error != ERR_NONE) return error;
  return delete_parts(machine, locations);
}

}  // namespace zeb::gammu
