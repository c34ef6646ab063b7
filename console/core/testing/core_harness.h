// A MainWindow on a TestConsole (scratch home, virtual clock, real SQLite
// file) with recording fakes for the platform services, for engine tests of
// start-up and close. Hooks record the order they ran in. Test code only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/core/lifecycle_hooks.h"
#include "console/core/main_window.h"
#include "console/core/power_off.h"
#include "console/core/startup_progress.h"
#include "console/core/update_check.h"
#include "console/testing/test_console.h"

namespace zeb::testing {

struct RecordingPowerOff final : PowerOff {
  void PowerOffComputer() override { ++calls; }
  int calls = 0;
};

// Answers with a prepared body, or fails.
struct FakeDownloader final : UpdateListDownloader {
  bool Download(const std::string& url, const std::filesystem::path& dest) override;
  std::vector<std::string> urls;
  std::optional<std::string> body;  // nullopt: the download fails
};

class CoreHarness {
 public:
  // prepare_home runs before the console is built; it may write files.
  explicit CoreHarness(const std::function<void(const DataHome&)>& prepare_home = {});

  // Runs start-up as far as it goes without a page (to the first open
  // dialog, or to the end).
  void Start();

  TestConsole console;
  ConsoleContext& ctx() { return console.ctx(); }
  VirtualEventLoop& loop() { return console.loop(); }
  const DataHome& home() { return console.home(); }

  LifecycleHooks hooks;
  StartupProgress progress{console.notifier()};
  RecordingPowerOff power_off;
  FakeDownloader downloader;
  bool browser_found = true;
  std::unique_ptr<MainWindow> window;

  // Names of the hook steps that ran, in order (every step has a recorder).
  std::vector<std::string> ran;
  bool closed = false;

  // The texts of the pending message boxes.
  std::vector<std::string> Messages() const;
};

// Writes "zebconf.ini" keys: {section, key, value}.
struct IniLine {
  std::string section, key, value;
};
void WriteZebConf(const DataHome& home, const std::vector<IniLine>& lines);
// A home whose default message and quick templates exist.
void WriteDefaultTemplates(const DataHome& home);

}  // namespace zeb::testing
