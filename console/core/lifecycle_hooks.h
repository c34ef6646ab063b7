// The points of start-up and close where other subsystems do their part:
// start-up and close run in one fixed order (main_window.h), and at each of
// these points the composition root (console_app.cpp) has hung the work of
// the subsystem that owns it (load the word lists, start polling, stop the
// rotation, ...). A point without hooks does nothing, so the core runs and is
// tested without the other subsystems.
//
// Each hook runs under ConsoleContext::Guarded with its name as the error
// log prefix, so one failing subsystem never stops start-up or close. A file
// that cannot be read or written (FileError) is also shown to the operator
// as a warning.
//
// REQUIRES: loop thread.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zeb {

struct ConsoleContext;

enum class LifecycleStep {
  // FormCreate, in the order they run.
  kRegisterWorkerNotices,  // step 7: the modem workers' end notices
  kCreateLists,            // step 9: the in-memory lists of the subsystems
  kLoadWordLists,          // step 9: filtered words and safe words
  kLoadQuickImages,        // step 9: quick images
  kFillSerialPorts,        // step 10: the serial port list, before LoadSettings
  kSettingsLoaded,         // LoadSettings 4-11 done: subsystems take their values
                           // (serial choices, rotation interval, vote pictures)
  kLoadRiraZezaTags,       // LoadSettings 12
  kLoadHtmlTags,           // LoadSettings 13
  kStartVideo,             // steps 12-13: the video input and the message template's layout
  kSetupOutgoingQueue,     // step 15
  // FormShow.
  kStopPolling,            // step 7, RunConf set: polling stays off
  kStartPolling,           // step 7, otherwise: apply the serial settings
  kFillPanels,             // step 8: template lists, prize controls, quick
                           // messages, picture library, slideshow lists
  kTemplatesMissing,       // step 11 failed: stop the poll, picture, send,
                           // output and rotation timers for this run
  kStartOutput,            // step 11 passed: output timer 8000 ms with a render request
  kFillSchedule,           // step 16: schedule grid, slideshow image list
  kShowOutput,             // step 18, EnableOutput set: show the output screen
  kHideOutput,             // step 18, EnableOutput not set
  kPlaceConsole,           // step 19: the console on the console monitor
  // EnableButtonsTimer.
  kButtonsEnabled,         // slideshow lock box, auto slideshow "Play"
  // FormClose (and the Exit button before it).
  kCommitPendingEdits,     // CommitPendingEdits: post edits of one-row editors
  kStopTimers,             // step 2: poll, picture, send, output, rotation timers
  kForgetWorkers,          // step 4
  kFreeLists,              // step 8
  kCloseOutput,            // step 8: close the output screen
};
inline constexpr int kLifecycleStepCount = static_cast<int>(LifecycleStep::kCloseOutput) + 1;

class LifecycleHooks {
 public:
  using Hook = std::function<void()>;

  LifecycleHooks() = default;
  LifecycleHooks(const LifecycleHooks&) = delete;
  LifecycleHooks& operator=(const LifecycleHooks&) = delete;

  // name: the operation's name, used as "name - " in the error log.
  void On(LifecycleStep step, std::string name, Hook hook);
  // Runs the step's hooks in the order they were added, each guarded.
  void Run(LifecycleStep step, ConsoleContext& ctx) const;
  bool Has(LifecycleStep step) const { return !hooks_[Index(step)].empty(); }

 private:
  struct Named {
    std::string name;
    Hook hook;
  };
  static std::size_t Index(LifecycleStep step) { return static_cast<std::size_t>(step); }
  std::array<std::vector<Named>, kLifecycleStepCount> hooks_;
};

}  // namespace zeb
