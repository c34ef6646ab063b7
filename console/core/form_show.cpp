// FormShow: the second half of start-up, with the console shown.
#include <exception>
#include <system_error>

#include "common/settings/sessions.h"
#include "common/settings/settings.h"
#include "common/text/date_format.h"
#include "console/core/console_context.h"
#include "console/core/kiosk_browser.h"
#include "console/core/main_window.h"
#include "console/core/make_backup.h"

namespace zeb {

// Only builds the queue: the closures run later, in the order they are pushed here. The session
// and terms steps can pause the queue, and everything behind them then waits for a dialog
// callback.
std::deque<MainWindow::Step> MainWindow::FormShowSteps() {
  std::deque<Step> steps;
  // A failing step is shown and logged; start-up goes on with the next.
  auto step = [this, &steps](Step body) {
    // The closure owns its body and captures this, but not the local steps, because it runs after
    // this function has returned.
    steps.push_back([this, body = std::move(body)] {
      try {
        body();
      } catch (const std::exception& e) {
        // The error log may be what failed (a full disk): start-up goes on.
        const std::string text = e.what();
        ctx_.LogError("FormShow - " + text);
        ctx_.ui.ShowMessage(text, "error");
      }
    });
  };

  step([this] {
    phase_ = ConsolePhase::kShowing;
    ctx_.notifier.Changed("startup");
    ctx_.ui.SetBusy(true);
    SelfReplaceUpdater();
  });
  step([this] {
    // 3-4: the layout is the page's. 5: the version.
    ctx_.ui.SetLabel("version", "Version: " + services_.version);
    WriteFilerVersion(IniFile(ctx_.home.current_version_ini()), services_.version);
  });
  // The loaded RunConf decides here. FormCreate writes false to a readable file after loading it,
  // so the next start takes the polling branch unless the key is set again.
  step([this] {
    // 6: the messages panel is where pages start. 7:
    if (ctx_.settings.setup.RunConf) {
      run_configuration_ = true;
      ctx_.ui.SetTitle(std::string(kRunConfigurationTitle));
      hooks_.Run(LifecycleStep::kStopPolling, ctx_);
      ctx_.ui.ShowMessage(std::string(kRunConfigurationMessage));
      startup_panel_ = "system";
      ctx_.notifier.Changed("startup");
    } else {
      hooks_.Run(LifecycleStep::kStartPolling, ctx_);
    }
  });
  step([this] { hooks_.Run(LifecycleStep::kFillPanels, ctx_); });
  step([this] {
    // With AutoSession on, the weekday serves as the session name and no dialog opens. Otherwise
    // the queue is paused before the dialog opens, so the counter reset, the template check and
    // the output screen wait for its callback.
    const std::string weekday = FormatDateTime("dddd", ctx_.loop.wall_now());
    ctx_.session.weekday = weekday;
    ctx_.session.name = weekday;
    ctx_.notifier.Changed("session");
    if (!ctx_.settings.setup.AutoSession) {
      PauseSteps();
      session_dialog_.Open([this, alive = alive_] {
        if (*alive) ResumeSteps();
      });
    }
  });
  step([this] {
    // FormCreate has reset these once; this reset comes after the session dialog, if there was
    // one. The timer's handler enables the toolbar, makes a backup if one is due and ends the busy
    // state.
    ctx_.counters.ResetSession();
    enable_buttons_timer_.start();
  });
  step([this] { CheckTemplates(); });
  step([this] {
    ctx_.logs.WriteEventLog(kLockedOutEventText);
    ctx_.ui.SetTitle(MainTitle());
    ctx_.ui.SetTitleVisible(true);
  });
  step([this] {
    if (services_.find_kiosk_browser && !services_.find_kiosk_browser())
      ctx_.ui.ShowMessage(std::string(kNoKioskBrowserMessage), "warning");
  });
  step([this] { RegisterComponents(); });
  step([this] { hooks_.Run(LifecycleStep::kFillSchedule, ctx_); });
  // Unless ATT is set, the output screen waits for an answer: the first callback resumes the
  // queue, the second calls FormClose instead.
  step([this] {
    if (ctx_.settings.setup.ATT) return;
    PauseSteps();
    terms_dialog_.Open(
        [this, alive = alive_] {
          if (*alive) ResumeSteps();
        },
        [this, alive = alive_] {
          if (*alive) FormClose();
        });
  });
  step([this] { ShowOutputScreen(); });
  step([this] {
    ctx_.ui.SetAttention(true);
    hooks_.Run(LifecycleStep::kPlaceConsole, ctx_);
    // The timer may have fired already, for instance while the terms dialog held the queue. It
    // moves the phase on only from kEnabling, so with the toolbar enabled this step must set
    // kRunning itself.
    phase_ = toolbar_enabled_ ? ConsolePhase::kRunning : ConsolePhase::kEnabling;
    ctx_.notifier.Changed("startup");
  });
  return steps;
}

// EnableButtonsTimerTimer sets this title again, so the choice is made here and not in the step.
std::string MainWindow::MainTitle() const {
  // The configuration warning stays up for the run: it is the operator's cue.
  return run_configuration_ ? std::string(kRunConfigurationTitle) : VenueTitle(ctx_);
}

void MainWindow::SelfReplaceUpdater() {
  const auto fresh = ctx_.home.root() / "ZebUpdateManager.zeb";
  const auto program = ctx_.home.root() / "ZebUpdateManager.exe";
  if (!std::filesystem::exists(fresh)) return;
  std::error_code ignored;
  std::filesystem::remove(program, ignored);
  std::error_code ec;
  std::filesystem::rename(fresh, program, ec);
  if (ec) ctx_.logs.WriteErrorLog("FormShow - " + program.string() + ": " + ec.message());
}

// Output starts only when both templates resolve to regular files and templates_missing was not
// set earlier. Close reads templates_ok_ too, and skips its last render without it.
void MainWindow::CheckTemplates() {
  auto exists = [this](const std::string& stored) {
    const auto path = ctx_.home.resolve_template(stored);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
  };
  const auto& style = ctx_.settings.style;
  if (ctx_.templates_missing || !exists(style.MessageTemplate) || !exists(style.QuickTemplate)) {
    ctx_.templates_missing = true;
    ctx_.ui.ShowMessage(std::string(kTemplatesMissingMessage), "warning");
    hooks_.Run(LifecycleStep::kTemplatesMissing, ctx_);
    system_timer_.stop();
    return;
  }
  templates_ok_ = true;
  system_timer_.start();
  hooks_.Run(LifecycleStep::kStartOutput, ctx_);
  ctx_.RefreshCounts();
}

void MainWindow::RegisterComponents() {
  // Nothing needs registering on this platform: the keys record a
  // registration that succeeded, as the other programs expect.
  if (ctx_.settings.file_unreadable) return;  // the operator has been told already
  if (!ctx_.settings.setup.DLLReg) {
    WriteOrShow([this] { WriteSetting(ctx_.zebconf, setting::DLLReg, true); });
    ctx_.settings.setup.DLLReg = true;
  }
  if (!ctx_.settings.setup.MidasDLLReg) {
    WriteOrShow([this] { WriteSetting(ctx_.zebconf, setting::MidasDLLReg, true); });
    ctx_.settings.setup.MidasDLLReg = true;
  }
}

void MainWindow::ShowOutputScreen() {
  // One of the two hooks runs in either case, so a disabled output is actively hidden and not just
  // left alone.
  hooks_.Run(ctx_.settings.setup.EnableOutput ? LifecycleStep::kShowOutput : LifecycleStep::kHideOutput, ctx_);
}

}  // namespace zeb
