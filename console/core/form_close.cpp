// FormClose: what the console resets, saves and removes when it closes.
#include <system_error>

#include "common/db/queries.h"
#include "common/settings/settings.h"
#include "console/core/console_context.h"
#include "console/core/main_window.h"
#include "console/core/power_off.h"

namespace zeb {

void MainWindow::ExitButtonClick() {
  if (ctx_.closing) return;
  hooks_.Run(LifecycleStep::kCommitPendingEdits, ctx_);
  Close(true);
}

void MainWindow::Close(bool operator_exit) {
  if (ctx_.closing) return;
  // 1. Long loops watch this flag; start-up stops where it is.
  ctx_.closing = true;
  phase_ = ConsolePhase::kClosing;
  steps_.clear();
  ctx_.ui.SetBusy(true);
  ctx_.notifier.Changed("startup");
  if (session_dialog_.open()) session_dialog_.Close();

  // 2. The timers.
  hooks_.Run(LifecycleStep::kStopTimers, ctx_);
  system_timer_.stop();
  enable_buttons_timer_.stop();
  window_state_timer_.stop();

  // 3. The message history of this run.
  if (ctx_.logs.message_history().size() > 1)
    ctx_.Guarded("FormClose - ", [&] { ctx_.logs.SaveMessageHistory(ctx_.home.messages_history()); });

  // 4. The modem workers end by themselves.
  hooks_.Run(LifecycleStep::kForgetWorkers, ctx_);

  // 5. Waiting messages back to moderation, the screen list emptied,
  // everybody out of the chat.
  for (auto statement : queries::ClosingStatements)
    ctx_.Guarded("FormClose - ", [&] { ctx_.db.execute(statement); });

  // 6. The screen shows the emptied list.
  ctx_.Guarded("FormClose - ", [&] { ctx_.logs.WriteEventLog(kCloseRenderEventText); });
  if (templates_ok_ && ctx_.with.output) ctx_.Guarded("UpdateHTML - ", [&] { ctx_.with.output->UpdateHTML(); });

  // 7. Settings written at close; a start cut short before its settings
  // were read writes none, so it cannot blank the operator's file, and
  // neither does one that could not read the file.
  if (settings_loaded_ && !ctx_.settings.file_unreadable)
    ctx_.Guarded("FormClose - ", [&] { WriteClosingSettings(ctx_.zebconf, ctx_.settings, templates_ok_); });

  // 8. The lists, the files the templates read, the output screen.
  hooks_.Run(LifecycleStep::kFreeLists, ctx_);
  for (const char* name : {"flashtext.txt", "venuenumber.txt"}) {
    std::error_code ignored;
    std::filesystem::remove(ctx_.home.templates() / name, ignored);
  }
  hooks_.Run(LifecycleStep::kCloseOutput, ctx_);

  // 9. Install mode switches the venue PC off, but only when the operator
  // asked: a restart of the service or a log-out must leave it running.
  if (operator_exit && ctx_.options.InstallerMode && services_.power_off)
    ctx_.Guarded("PowerOffComputer - ", [&] { services_.power_off->PowerOffComputer(); });

  // 10. No desktop lock to release; the tables close with the database.
  phase_ = ConsolePhase::kClosed;
  ctx_.notifier.Changed("startup");
  if (on_closed_) on_closed_();
}

}  // namespace zeb
