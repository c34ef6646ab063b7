// FormCreate: the first half of start-up, behind the splash.
#include <exception>
#include <system_error>

#include "common/files/file_io.h"
#include "common/settings/list_positions.h"
#include "common/settings/settings.h"
#include "common/text/text_file.h"
#include "console/core/console_context.h"
#include "console/core/load_settings.h"
#include "console/core/main_window.h"
#include "console/core/screen_list_startup.h"

namespace zeb {

std::deque<MainWindow::Step> MainWindow::FormCreateSteps() {
  std::deque<Step> steps;
  // A step that fails shows its failure and skips the rest of FormCreate;
  // the window then comes up half prepared, as the desktop program did.
  auto step = [this, &steps](Step body) {
    steps.push_back([this, body = std::move(body)] {
      try {
        body();
      } catch (const std::exception& e) {
        // The error log may be what failed (a full disk): the window still comes up.
        const std::string text = e.what();
        ctx_.LogError("FormCreate - " + text);
        ctx_.ui.ShowMessage(text, "error");
        progress_.Finish();
        Then({[this] { Then(FormShowSteps()); }});
      }
    });
  };

  step([this] {
    phase_ = ConsolePhase::kCreating;
    // 1-3: paths, the session stamp and the database come with the context.
    ctx_.counters.UserCount = static_cast<int>(ctx_.db.query_one("SELECT COUNT(*) AS n FROM Numbers")->at(0).as_int());
    // 4: N, before the settings are loaded.
    Settings peek;
    peek.file_found = ctx_.zebconf.exists();
    try {
      if (peek.file_found) peek.setup.NumberDisplayedMSG = ReadSetting(ctx_.zebconf, setting::NumberDisplayedMSG);
    } catch (const FileError&) {
      // LoadSettings tells the operator; N is the default's meanwhile.
      peek.setup.NumberDisplayedMSG = setting::NumberDisplayedMSG.fallback;
    }
    ctx_.DisplayCount = DisplayedMessageCount(peek);
    // 5-6: monitor lists are the output page's; the busy indicator and the splash.
    ctx_.ui.SetBusy(true);
    progress_.Show();
    progress_.Report(10, "Units loaded.............");
  });
  step([this] {
    hooks_.Run(LifecycleStep::kRegisterWorkerNotices, ctx_);
    progress_.Report(20, "Components found.............");
  });
  step([this] {
    for (const auto& folder : ctx_.home.folders_created_at_startup()) {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      if (ec || !std::filesystem::is_directory(folder)) throw FileError(folder.string());
    }
    progress_.Report(40, "Directories set.............");
  });
  step([this] {
    hooks_.Run(LifecycleStep::kCreateLists, ctx_);
    progress_.Report(50, "Loading Settings.............");
    hooks_.Run(LifecycleStep::kLoadWordLists, ctx_);
    progress_.Report(51);
    progress_.Report(52);
    hooks_.Run(LifecycleStep::kLoadQuickImages, ctx_);
    progress_.Report(53);
    ctx_.counters.ResetSession();
    progress_.Report(54);
  });
  step([this] {
    hooks_.Run(LifecycleStep::kFillSerialPorts, ctx_);
    LoadSettings(ctx_, progress_, hooks_);
    settings_loaded_ = true;
    progress_.Report(70, "Variables set.............");
  });
  step([this] {
    ApplyInstallMode();
    if (!ctx_.settings.file_unreadable) WriteSetting(ctx_.zebconf, setting::RunConf, false);
    // 12-13. The device is the output page's, which reports it once open.
    if (ctx_.settings.setup.AutoVideo && hooks_.Has(LifecycleStep::kStartVideo)) {
      progress_.Report(80, "Initialising Video (Please Wait) .............");
      progress_.Report(85, "Loading Settings.............");
    }
    hooks_.Run(LifecycleStep::kStartVideo, ctx_);
    progress_.Report(90);
    WriteVenueNumberFile();
    hooks_.Run(LifecycleStep::kSetupOutgoingQueue, ctx_);
    progress_.Report(95, "Tables set.............");
  });
  step([this] {
    if (ctx_.options.PopulateBlankMsg) PopulateBlankMessages(ctx_, ctx_.DisplayCount);
    ReadDisplayedMessages(ctx_);
    progress_.Report(100, "Finished.............");
    progress_.Finish();
  });
  return steps;
}

void MainWindow::ApplyInstallMode() {
  // No desktop lock exists here; pages read the flag (they block the
  // context menu outside the user database panel).
  ctx_.notifier.Changed("window");
}

void MainWindow::WriteVenueNumberFile() {
  if (!std::filesystem::is_directory(ctx_.home.templates())) return;
  WriteTextFileLines(ctx_.home.templates() / "venuenumber.txt",
                     {"&venuenumber=" + ctx_.settings.setup.Number + "&",
                      "&systemname=" + ctx_.settings.setup.SystemName + "&"},
                     TextEncoding::kWindows1252);
}

}  // namespace zeb
