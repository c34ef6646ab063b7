// What the bulk sender reads of "zebconf.ini": the five serial keys, read
// as the console reads them (values, or list positions as older files hold
// them), and the group leave keyword. Read afresh for every send run, so a
// port the GSM tester or the console saved meanwhile is used.
//
// Any thread; reads files only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ini/ini_file.h"
#include "common/modem/serial_settings.h"

namespace zeb {

using PortLister = std::function<std::vector<std::string>()>;

// The record for the stored keys, or nullopt when no port is stored (no
// file, no key, or a position outside the port list). A port stored by its
// name is used as stored even when it is not in the list at this moment (a
// modem unplugged for a moment, a name the list does not show), so the
// modem reports exactly what is wrong with it. Throws Refusal
// when a port is stored but no speed or data bits are.
std::optional<SerialSettings> ReadBulkSerialSettings(const IniFile& zebconf, const PortLister& list_ports);

// "LeaveGroup", default "LeaveGroup".
std::string ReadLeaveKeyword(const IniFile& zebconf);

}  // namespace zeb
