// Reading and deleting the received messages of one memory (SIM or device)
// through a connected gammu state machine. Multi-part messages are joined;
// one whose parts have not all arrived is held back while its newest part
// is younger than kIncompleteHold, so it is handed out whole by a later read
// (and never held forever). Internal to the gammu modem.
#pragma once

#include <gammu.h>

#include <chrono>
#include <vector>

#include "common/loop/event_loop.h"
#include "common/modem/modem.h"

namespace zeb::gammu {

inline constexpr std::chrono::minutes kIncompleteHold{10};

struct InboxRead {
  GSM_Error error = ERR_NONE;
  std::vector<InboxItem> items;
};

// REQUIRES: machine connected. now dates messages the device gave no time.
InboxRead read_received(GSM_StateMachine* machine, GSM_MemoryType memory, WallTime now);

// Deletes these parts; parts already gone count as deleted.
GSM_Error delete_parts(GSM_StateMachine* machine, const std::vector<SmsLocation>& locations);

// Deletes every stored message of the memory (received or not).
GSM_Error delete_memory(GSM_StateMachine* machine, GSM_MemoryType memory);

}  // namespace zeb::gammu
