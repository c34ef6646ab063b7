// The load step of start-up: the Setup and ChatSetup rows, then every key of
// "zebconf.ini" into the settings record, moving the start-up splash from
// 55 % to 67 %. A missing "zebconf.ini" leaves every setting at its empty,
// zero or false starting value. Subsystems take their values at the
// LifecycleStep::kSettingsLoaded hooks.
//
// REQUIRES: loop thread; the database is open.
#pragma once

namespace zeb {

struct ConsoleContext;
class LifecycleHooks;
class StartupProgress;

// True when "zebconf.ini" exists and was read. Throws FileError when it
// exists but cannot be read, DatabaseError when the rows cannot be read.
bool LoadSettings(ConsoleContext& ctx, StartupProgress& progress, const LifecycleHooks& hooks);

}  // namespace zeb
