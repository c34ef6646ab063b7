/*
 * Sets up a console under test whose platform services are fakes and whose start-up steps record
 * their names. The constructor registers a recorder for each lifecycle step, then builds the
 * window from the hooks and the fakes. Start runs the window and the loop's pending work, after
 * which a test reads the recorded steps, the closed flag and the message texts. The two free
 * functions write files into a home and suit the prepare_home callback, which runs before the
 * console is built.
 */
#include "console/core/testing/core_harness.h"

#include "common/files/file_io.h"
#include "common/ini/ini_file.h"
#include "common/settings/setting_keys.h"

namespace zeb::testing {

// The address is recorded before the body is looked at, so a download meant to fail still shows up
// in urls. Without a body dest is left untouched, as the interface demands.
bool FakeDownloader::Download(const std::string& url, const std::filesystem::path& dest) {
  urls.push_back(url);
  if (!body) return false;
  ReplaceFileAtomically(dest, *body);
  return true;
}

namespace {

const char* StepName(LifecycleStep step) {
  switch (step) {
    case LifecycleStep::kRegisterWorkerNotices: return "RegisterWorkerNotices";
    case LifecycleStep::kCreateLists: return "CreateLists";
    case LifecycleStep::kLoadWordLists: return "LoadWordLists";
    case LifecycleStep::kLoadQuickImages: return "LoadQuickImages";
    case LifecycleStep::kFillSerialPorts: return "FillSerialPorts";
    case LifecycleStep::kSettingsLoaded: return "SettingsLoaded";
    case LifecycleStep::kLoadRiraZezaTags: return "LoadRiraZezaTags";
    case LifecycleStep::kLoadHtmlTags: return "LoadHtmlTags";
    case LifecycleStep::kStartVideo: return "StartVideo";
    case LifecycleStep::kSetupOutgoingQueue: return "SetupOutgoingQueue";
    case LifecycleStep::kStopPolling: return "StopPolling";
    case LifecycleStep::kStartPolling: return "StartPolling";
    case LifecycleStep::kFillPanels: return "FillPanels";
    case LifecycleStep::kTemplatesMissing: return "TemplatesMissing";
    case LifecycleStep::kStartOutput: return "StartOutput";
    case LifecycleStep::kFillSchedule: return "FillSchedule";
    case LifecycleStep::kShowOutput: return "ShowOutput";
    case LifecycleStep::kHideOutput: return "HideOutput";
    case LifecycleStep::kPlaceConsole: return "PlaceConsole";
    case LifecycleStep::kButtonsEnabled: return "ButtonsEnabled";
    case LifecycleStep::kCommitPendingEdits: return "CommitPendingEdits";
    case LifecycleStep::kStopTimers: return "StopTimers";
    case LifecycleStep::kForgetWorkers: return "ForgetWorkers";
    case LifecycleStep::kFreeLists: return "FreeLists";
    case LifecycleStep::kCloseOutput: return "CloseOutput";
  }
  // Reached only for a value that is no listed enumerator. Leaving out a default case lets a
  // compiler warn when a new step has no name here.
  return "?";
}

}  // namespace

CoreHarness::CoreHarness(const std::function<void(const DataHome&)>& prepare_home) : console(prepare_home) {
  // Casting the index relies on the enumerators running from 0 to kLifecycleStepCount - 1 without
  // gaps.
  for (int i = 0; i < kLifecycleStepCount; ++i) {
    const auto step = static_cast<LifecycleStep>(i);
    hooks.On(step, StepName(step), [this, step] { ran.emplace_back(StepName(step)); });
  }
  window = std::make_unique<MainWindow>(ctx(), hooks, progress,
                                        CoreServices{.power_off = &power_off,
                                                     .downloader = &downloader,
                                                     .find_kiosk_browser =
                                                         [this]() -> std::optional<std::filesystem::path> {
                                                           // browser_found is read at each call, so a test can
                                                           // change it after construction.
                                                           if (browser_found) return "/usr/bin/chromium";
                                                           return std::nullopt;
                                                         },
                                                     .version = "4.0.0.1"});
  window->set_on_closed([this] { closed = true; });
}

void CoreHarness::Start() {
  window->Start();
  loop().run_pending();
}

std::vector<std::string> CoreHarness::Messages() const {
  std::vector<std::string> texts;
  // The cast is needed because the way to the context is not const; the texts are only copied.
  for (const auto& notice : const_cast<CoreHarness*>(this)->console.ctx().ui.pending_messages())
    texts.push_back(notice.text);
  return texts;
}

void WriteZebConf(const DataHome& home, const std::vector<IniLine>& lines) {
  IniFile ini(home.zebconf_ini());
  for (const auto& line : lines) ini.write(line.section, line.key, line.value);
}

void WriteDefaultTemplates(const DataHome& home) {
  for (auto stored : {setting::MessageTemplate.fallback, setting::QuickTemplate.fallback}) {
    const auto path = *home.resolve_template(stored);
    // The folder must exist before the file can be put in it.
    std::filesystem::create_directories(path.parent_path());
    ReplaceFileAtomically(path, "<html><body>{msg1}</body></html>");
  }
}

}  // namespace zeb::testing
