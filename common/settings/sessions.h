// "sessions.ini": the session names the operator has created, in section
// "sessions", each with its creation time as value. Shared with the bulk
// sender, which lists them. Loop thread; every call opens and closes the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/ini/ini_file.h"
#include "common/loop/event_loop.h"

namespace zeb {

inline constexpr std::string_view kSessionsSection = "sessions";
inline constexpr std::string_view kDefaultSessionName = "Default";
inline constexpr std::string_view kSessionTimeFormat = "ddd dd mmm - hh:nn:ss am/pm";

// Every session name, sorted without regard to case.
std::vector<std::string> ReadSessionNames(const IniFile& sessions);
// What the session dialog offers: "Default" followed by the sorted names.
std::vector<std::string> SessionChoices(const IniFile& sessions);

// Adds (or re-dates) a name with now formatted as kSessionTimeFormat.
// Throws std::invalid_argument for a blank name or one that cannot be an INI
// key (holding '=' or a line break, starting with '[' or ';'); FileError when
// the file cannot be written.
void AddSession(const IniFile& sessions, std::string_view name, WallTime now);
void RemoveSession(const IniFile& sessions, std::string_view name);

// "currentvesion.ini": section "Version", key FilerVersion = the four version
// numbers without the dots ("4.0.0.1" -> "4001").
void WriteFilerVersion(const IniFile& current_version, std::string_view dotted_version);

}  // namespace zeb
