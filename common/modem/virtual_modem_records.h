// What GammuModem writes into the virtual modem folder besides the dummy
// phone: the record of each SMS sent through the port "virtual". Internal.
#pragma once

#include <gammu.h>

#include <filesystem>

#include "common/loop/event_loop.h"

namespace zeb {

// Appends one sent SMS (all its parts) as "sent/<n>". Throws
// std::runtime_error when the file cannot be written.
void record_sent_sms(const std::filesystem::path& root, GSM_MultiSMSMessage& parts, WallTime time);

}  // namespace zeb
