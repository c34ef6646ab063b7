// The four-weekly backup: a consistent copy of the open database (SQLite's
// online backup, safe while the file is in WAL mode and in use) and the
// operator's lists "djquickmsg.ini", "safewords.ini", "sessions.ini" and
// "wordfilter.ini", into a folder named after the time
// ("dd-mmm-yy hh-mm-ss") under BackupFolder, or under "Back-up/" when that
// setting is empty. Writes LastBackup = today. The title line reads
// "Creating Backup..........." meanwhile and then returns to what it was.
//
// REQUIRES: loop thread (it owns the database).
#pragma once

#include <filesystem>
#include <string_view>

#include "common/loop/event_loop.h"

namespace zeb {

struct ConsoleContext;

inline constexpr std::string_view kBackupFolderFormat = "dd-mmm-yy hh-mm-ss";
inline constexpr std::string_view kCreatingBackupTitle = "Creating Backup...........";
inline constexpr Millis kBackupDueAfter = std::chrono::hours(24 * 28);

// True when now is more than 28 days after last_backup.
bool BackupDue(WallTime last_backup, WallTime now);

// Makes the backup and returns its folder. Throws FileError with the folder
// path as text when the folder cannot be created; a file that cannot be
// copied (missing list) is skipped; a database copy that fails is written to
// the error log and the backup goes on with the lists.
std::filesystem::path MakeBackup(ConsoleContext& ctx);

// "ZEB Variro Number - " + venue number.
std::string VenueTitle(const ConsoleContext& ctx);

}  // namespace zeb
