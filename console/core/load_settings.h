// The load step of start-up: the Setup and ChatSetup rows, then every key of
// "zebconf.ini" into the settings record, moving the start-up splash from
// 55 % to 67 %. A missing "zebconf.ini" leaves every setting at its empty,
// zero or false starting value (but the operator's name and icons).
// Subsystems take their values at the LifecycleStep::kSettingsLoaded hooks.
//
// REQUIRES: loop thread; the database is open.
#pragma once

#include <string_view>

namespace zeb {

struct ConsoleContext;
class LifecycleHooks;
class StartupProgress;

// Follows an unreadable "zebconf.ini" (or a folder in its place) in the
// operator's warning; the error log has the same reason.
inline constexpr std::string_view kDefaultSettingsWarning =
    ". ZEB Variro starts with the default settings and cannot save settings until the file is put right.";

// True when "zebconf.ini" exists. When it cannot be read (or a folder is in
// its place), the defaults are used, marked file_unreadable, and the reason
// is logged and shown as a warning. Throws DatabaseError when the rows
// cannot be read.
bool LoadSettings(ConsoleContext& ctx, StartupProgress& progress, const LifecycleHooks& hooks);

}  // namespace zeb
