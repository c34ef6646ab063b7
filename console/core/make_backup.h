// The four-weekly backup: a consistent copy of the open database (SQLite's
// online backup, safe while the file is in WAL mode and in use, then read
// back and checked) and the operator's lists "djquickmsg.ini",
// "safewords.ini", "sessions.ini" and "wordfilter.ini", into a folder named
// after the time ("dd-mmm-yy hh-mm-ss") under BackupFolder, or under
// "Back-up/" when that setting is empty. LastBackup = today is written only
// when the database was copied, so a failed backup is tried again at the
// next start; a list that cannot be copied is left out of the backup. The title line reads "Creating Backup..........." meanwhile and
// then returns to what it was.
//
// REQUIRES: loop thread (it owns the database).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/loop/event_loop.h"

namespace zeb {

struct ConsoleContext;

inline constexpr std::string_view kBackupFolderFormat = "dd-mmm-yy hh-mm-ss";
inline constexpr std::string_view kCreatingBackupTitle = "Creating Backup...........";
inline constexpr Millis kBackupDueAfter = std::chrono::hours(24 * 28);

// True when now is more than 28 days after last_backup.
bool BackupDue(WallTime last_backup, WallTime now);

// A backup that was not made; what() is the operator's message.
class BackupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kBackupFailedMessage =
    "The backup failed and will be tried again at the next start: ";
// Followed by one line per list left out: its path, ": " and the reason.
inline constexpr std::string_view kBackupSkippedMessage =
    "The backup was made without the lists that could not be copied:";

struct BackupMade {
  std::filesystem::path folder;
  std::vector<std::string> skipped;  // "path: reason" of each list left out
};

// Makes the backup. Throws FileError with the folder path as text when the
// folder cannot be created. A list that does not exist is skipped silently;
// one that exists but cannot be copied is skipped, written to the error log
// and named in skipped. A database copy that fails its check fails the
// backup: it is written to the error log, the half-made folder is removed,
// LastBackup keeps its value and BackupError (kBackupFailedMessage and the
// reason) is thrown.
BackupMade MakeBackup(ConsoleContext& ctx);

// The operator's message for a backup made without some lists.
std::string BackupSkippedMessage(const std::vector<std::string>& skipped);

// "ZEB Variro Number - " + venue number.
std::string VenueTitle(const ConsoleContext& ctx);

}  // namespace zeb
