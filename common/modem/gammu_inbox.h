// Reading and deleting the received messages of one memory (SIM or device)
// through a connected gammu state machine.
//
// A read walks the stored parts once and hands each message out as soon as
// it is whole: a single SMS at once, a multi-part SMS when its last part has
// been read (its parts joined in order, whatever order they are stored in).
// Nothing is kept of a message once handed out, and a part that waits for
// the rest of its message is kept in a few hundred bytes, so a read needs
// little memory however full the store is. A message whose parts have not
// all arrived is held back while its newest part is younger than
// kIncompleteHold, so a later read hands it out whole; after that it is
// handed out with the parts there are, at the end of the walk, each gap
// marked in its text (kMissingPartMark) and counted in missing_parts.
//
// Internal to the gammu modem.
#pragma once

#include <gammu.h>

#include <chrono>
#include <functional>
#include <vector>

#include "common/loop/event_loop.h"
#include "common/modem/modem.h"

namespace zeb::gammu {

inline constexpr std::chrono::minutes kIncompleteHold{10};

// REQUIRES: machine connected. now dates messages the device gave no time.
// What each throws ends the walk and is passed on. listed: where the parts
// are (folder, place inside it), known without asking the device (the
// virtual modem's folder listing); null walks every place of the device.
GSM_Error read_received(GSM_StateMachine* machine, GSM_MemoryType memory, WallTime now,
                        const std::function<void(InboxItem&&)>& each,
                        const std::vector<SmsLocation>* listed = nullptr);

// Deletes these parts; parts already gone count as deleted.
GSM_Error delete_parts(GSM_StateMachine* machine, const std::vector<SmsLocation>& locations);

// Deletes every stored message of the memory (received or not).
GSM_Error delete_memory(GSM_StateMachine* machine, GSM_MemoryType memory);

}  // namespace zeb::gammu
