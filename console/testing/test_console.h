// A whole console context on a scratch data home with a virtual clock, a real
// SQLite file and real log files, for engine tests of every subsystem. The
// collaborators start as recording fakes; a test swaps in the real subsystem
// it exercises. Test code only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/db/testing/temp_folder.h"
#include "common/loop/virtual_event_loop.h"
#include "console/core/console_context.h"

namespace zeb::testing {

struct RecordingSmsOutbox final : SmsOutbox {
  void QueueSMS(const std::string& recipient, const std::string& text) override { sent.emplace_back(recipient, text); }
  std::vector<std::pair<std::string, std::string>> sent;
};

struct CountingRefresher final : CountsRefresher {
  void RefreshCounts() override { ++calls; }
  int calls = 0;
};

struct CountingRotation final : RotationControl {
  void StartRotationIfStopped() override { ++calls; }
  void ShowTimedScreen(const std::string& stored_template, Millis display_time) override {
    timed_screens.emplace_back(stored_template, display_time);
  }
  Millis QuickDisplayTime() const override { return quick_display_time; }
  void RequestRender() override { ++render_requests; }
  int calls = 0;
  int render_requests = 0;
  Millis quick_display_time{30000};
  std::vector<std::pair<std::string, Millis>> timed_screens;
};

struct CountingOutput final : ScreenOutput {
  void UpdateHTML() override {
    ++renders;
    rendered.push_back(current);
  }
  void SetCurrentTemplate(const std::string& stored_name) override { current = stored_name; }
  const std::string& CurrentTemplate() const override { return current; }
  int renders = 0;
  std::string current;
  std::vector<std::string> rendered;  // CurrentTemplate at each render
};

class TestConsole {
 public:
  // Creates the data home's Conf/, Conf/Logs/, Conf/Templates/ and Data/
  // folders and a "zebconf.ini" holding RunConf=0, so every other setting
  // reads as its default. prepare_home runs first and may write files.
  explicit TestConsole(const std::function<void(const DataHome&)>& prepare_home = {});
  ~TestConsole();
  TestConsole(const TestConsole&) = delete;
  TestConsole& operator=(const TestConsole&) = delete;

  VirtualEventLoop& loop() { return loop_; }
  const DataHome& home() const { return home_; }
  ConsoleContext& ctx() { return *ctx_; }
  Database& db() { return *db_; }
  Settings& settings() { return settings_; }
  SetupOptions& options() { return options_; }
  EventLogs& logs() { return *logs_; }
  RecordingNotifier& notifier() { return notifier_; }

  // Lines of this run's error log ("key= value"), in order.
  std::vector<std::string> ErrorLogLines() const;

  RecordingSmsOutbox sms;
  CountingRefresher counts;
  CountingRotation rotation;
  CountingOutput output;

 private:
  TempFolder folder_;
  VirtualEventLoop loop_;
  DataHome home_;
  Settings settings_;
  SetupOptions options_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<EventLogs> logs_;
  RecordingNotifier notifier_;
  std::unique_ptr<ConsoleUi> ui_;
  std::unique_ptr<ConsoleContext> ctx_;
};

}  // namespace zeb::testing
