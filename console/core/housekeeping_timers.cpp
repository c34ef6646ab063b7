// The main window's housekeeping timers and the update check.
#include <exception>
#include <system_error>

#include "common/files/file_io.h"
#include "console/core/console_context.h"
#include "console/core/main_window.h"
#include "console/core/make_backup.h"
#include "console/core/update_check.h"

namespace zeb {

void MainWindow::EnableButtonsTimerTimer() {
  ctx_.ui.SetTitleVisible(true);
  toolbar_enabled_ = true;
  enable_buttons_timer_.stop();
  {
    const auto quick = ctx_.home.resolve_template(ctx_.settings.style.QuickTemplate);
    std::error_code ec;
    quick_template_enabled_ = quick && std::filesystem::is_regular_file(*quick, ec);
  }
  if (BackupDue(ctx_.settings.setup.LastBackup, ctx_.loop.wall_now())) {
    try {
      const BackupMade made = MakeBackup(ctx_);
      if (!made.skipped.empty()) ctx_.ui.ShowMessage(BackupSkippedMessage(made.skipped), "warning");
    } catch (const BackupError& e) {
      ctx_.ui.ShowMessage(e.what(), "error");  // its reasons are in the error log
    } catch (const std::exception& e) {
      // A full disk may refuse the error log as well; start-up still ends.
      const std::string text = e.what();
      ctx_.LogError("MakeBackup - " + text);
      ctx_.ui.ShowMessage(text, "error");
    }
  }
  hooks_.Run(LifecycleStep::kButtonsEnabled, ctx_);
  ctx_.ui.SetBusy(false);
  ctx_.ui.SetTitle(MainTitle());
  if (phase_ == ConsolePhase::kEnabling) phase_ = ConsolePhase::kRunning;
  ctx_.notifier.Changed("startup");
  CheckUpdates();
}

void MainWindow::CheckUpdates() {
  if (!services_.downloader || ctx_.settings.setup.UpdateServer.empty() || update_worker_.joinable()) return;
  // The download may take seconds: it runs beside the loop, which only
  // hears the answer.
  update_worker_ = std::thread([this, home = ctx_.home, server = ctx_.settings.setup.UpdateServer,
                                downloader = services_.downloader, alive = alive_, &loop = ctx_.loop] {
    bool available = false;
    try {
      available = CheckForUpdates(home, server, *downloader);
    } catch (...) {
      // Failures of the update check are silent.
    }
    if (!available) return;
    loop.post([this, alive] {
      if (*alive && !ctx_.closing) ctx_.ui.ShowMessage(std::string(kUpdateAvailableMessage));
    });
  });
}

void MainWindow::SystemTimerTimer() {
  // The desktop program let pending window messages run here; the loop
  // already does, so the timer only keeps its stop-start rhythm.
  system_timer_.stop();
  system_timer_.start();
}

void MainWindow::WindowStateTimerTimer() {
  const bool minimised = window_state_.minimised(ctx_.loop.steady_now());
  const bool flashing = minimised && ctx_.ui.attention();
  if (!flashing) ctx_.ui.SetAttention(false);
  if (flashing != flashing_) {
    flashing_ = flashing;
    ctx_.notifier.Changed("window", {{"flashing", flashing_}});
  }
}

}  // namespace zeb
