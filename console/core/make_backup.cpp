#include "console/core/make_backup.h"

#include <array>
#include <system_error>

#include "common/db/backup.h"
#include "common/files/file_io.h"
#include "common/settings/settings.h"
#include "common/text/date_format.h"
#include "console/core/console_context.h"

namespace zeb {

bool BackupDue(WallTime last_backup, WallTime now) { return now - last_backup > kBackupDueAfter; }

std::string VenueTitle(const ConsoleContext& ctx) { return "ZEB Variro Number - " + ctx.settings.setup.Number; }

std::filesystem::path MakeBackup(ConsoleContext& ctx) {
  const WallTime now = ctx.loop.wall_now();
  const std::string stamp = FormatDateTime(kBackupFolderFormat, now);
  const std::string& configured = ctx.settings.setup.BackupFolder;
  const std::filesystem::path folder =
      configured.empty() ? ctx.home.backup() / stamp : std::filesystem::path(configured) / stamp;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder)) throw FileError(folder.string());

  const std::string title = ctx.ui.title();
  ctx.ui.SetTitle(std::string(kCreatingBackupTitle));
  ctx.Guarded("MakeBackup - ", [&] { BackupDatabase(ctx.db, folder / ctx.home.database().filename()); });
  const std::array<std::filesystem::path, 4> lists = {ctx.home.dj_quick_msg_ini(), ctx.home.safe_words_ini(),
                                                      ctx.home.sessions_ini(), ctx.home.word_filter_ini()};
  for (const auto& list : lists) {
    std::error_code copy_error;
    std::filesystem::copy_file(list, folder / list.filename(), std::filesystem::copy_options::overwrite_existing,
                               copy_error);
  }
  WriteSetting(ctx.zebconf, setting::LastBackup, now);
  ctx.settings.setup.LastBackup = ParseShortDate(FormatShortDate(now));  // the day, as stored
  ctx.ui.SetTitle(title);
  return folder;
}

}  // namespace zeb
