/*
 * Copies the open database and the operator's lists into a folder named after the time, then
 * records the day. The database is essential: if its copy fails, MakeBackup throws before
 * LastBackup is touched. The lists are optional: a failed one is noted in the result's skipped
 * lines, which BackupSkippedMessage turns into text for the operator.
 */
#include "console/core/make_backup.h"

#include <array>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "common/db/backup.h"
#include "common/files/file_io.h"
#include "common/settings/settings.h"
#include "common/text/date_format.h"
#include "console/core/console_context.h"

namespace zeb {

// Strictly more: at exactly 28 days no backup is due yet, nor when last_backup lies in the future.
bool BackupDue(WallTime last_backup, WallTime now) { return now - last_backup > kBackupDueAfter; }

std::string VenueTitle(const ConsoleContext& ctx) { return "ZEB Variro Number - " + ctx.settings.setup.Number; }

std::string BackupSkippedMessage(const std::vector<std::string>& skipped) {
  std::string text(kBackupSkippedMessage);
  for (const auto& line : skipped) text += "\n" + line;
  return text;
}

BackupMade MakeBackup(ConsoleContext& ctx) {
  namespace fs = std::filesystem;
  // Read once, so the folder name and LastBackup agree even if copying runs past midnight.
  const WallTime now = ctx.loop.wall_now();
  const std::string stamp = FormatDateTime(kBackupFolderFormat, now);
  const std::string& configured = ctx.settings.setup.BackupFolder;
  const fs::path folder = configured.empty() ? ctx.home.backup() / stamp : fs::path(configured) / stamp;
  std::error_code ec;
  // False when the folder was already there, in which case a failed backup must not delete it and
  // its earlier contents.
  const bool created = fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) throw FileError(folder.string());

  const std::string title = ctx.ui.title();
  ctx.ui.SetTitle(std::string(kCreatingBackupTitle));
  try {
    BackupDatabase(ctx.db, folder / ctx.home.database().filename());
  } catch (const std::exception& e) {
    ctx.LogError("MakeBackup - " + std::string(e.what()));
    // A folder without its database must not pass for a backup.
    std::error_code ignored;
    if (created) fs::remove_all(folder, ignored);
    ctx.ui.SetTitle(title);
    throw BackupError(std::string(kBackupFailedMessage) + e.what());
  }
  BackupMade made{.folder = folder, .skipped = {}};
  const std::array<fs::path, 4> lists = {ctx.home.dj_quick_msg_ini(), ctx.home.safe_words_ini(),
                                         ctx.home.sessions_ini(), ctx.home.word_filter_ini()};
  for (const auto& list : lists) {
    std::error_code missing;
    // The link itself is examined, not its target, so a dangling link counts as present and is
    // reported as skipped.
    if (!fs::exists(fs::symlink_status(list, missing))) continue;  // no such list yet
    std::error_code copy_error;
    fs::copy_file(list, folder / list.filename(), fs::copy_options::overwrite_existing, copy_error);
    if (!copy_error) continue;
    std::error_code ignored;
    fs::remove(folder / list.filename(), ignored);  // no half a list in the backup
    made.skipped.push_back(list.string() + ": " + copy_error.message());
    ctx.LogError("MakeBackup - skipped " + made.skipped.back());
  }

  // Settings that could not be read cannot be saved (the operator has been told).
  if (!ctx.settings.file_unreadable) WriteSetting(ctx.zebconf, setting::LastBackup, now);
  // Formatting and parsing back drops the time of day. This also runs when the file could not be
  // written, so the settings in memory still show today's backup.
  ctx.settings.setup.LastBackup = ParseShortDate(FormatShortDate(now));  // the day, as stored
  ctx.ui.SetTitle(title);
  return made;
}

}  // namespace zeb
