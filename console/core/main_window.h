// The console's main window as the program's life: start-up (FormCreate,
// FormShow), the housekeeping timers (EnableButtonsTimer, SystemTimer,
// WindowStateTimer) and close (FormClose), in the fixed order of the
// original program. Steps that belong to other subsystems run through
// LifecycleHooks; the Windows-only steps have their platform equivalents
// (CoreServices), which tests replace with fakes.
//
// Start() runs each step as its own loop task, so the server answers pages
// between steps (the splash repaints). Start-up waits while the session
// dialog or the terms dialog is open (they are modal); timers and requests
// go on meanwhile. Close never waits on a page.
//
// REQUIRES: loop thread for everything.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <thread>

#include "common/loop/timer.h"
#include "console/core/lifecycle_hooks.h"
#include "console/core/session_dialog.h"
#include "console/core/startup_progress.h"
#include "console/core/terms_dialog.h"
#include "console/core/window_state.h"

namespace zeb {

struct ConsoleContext;
class PowerOff;
class UpdateListDownloader;

inline constexpr std::string_view kRunConfigurationTitle = "WARNING: Setup Error, Please run configuration!";
inline constexpr std::string_view kRunConfigurationMessage = "Please run configuration";
inline constexpr std::string_view kTemplatesMissingMessage =
    "One or more of the default templates is missing, please re-configure in the template manager and restart ZEB";
inline constexpr std::string_view kLockedOutEventText = "System has been locked out";
inline constexpr std::string_view kCloseRenderEventText = "FormCLose - Calling UpdateHTML";

// The platform's side of start-up and close.
struct CoreServices {
  PowerOff* power_off = nullptr;              // null: install mode never powers off
  UpdateListDownloader* downloader = nullptr; // null: no update check
  // The kiosk browser for the output screen, when one is installed.
  std::function<std::optional<std::filesystem::path>()> find_kiosk_browser;
  std::string version = "0.0.0.0";           // four numbers joined by dots
};

// Where the program is in its life; pages show the splash while kCreating.
enum class ConsolePhase {
  kCreating,  // FormCreate
  kShowing,   // FormShow (also while its modal dialogs are open)
  kEnabling,  // FormShow done, the enabling pause still runs
  kRunning,
  kClosing,   // FormClose has begun
  kClosed,
};
std::string_view PhaseName(ConsolePhase phase);

class MainWindow {
 public:
  static constexpr Millis kEnableButtonsInterval{3000};
  static constexpr Millis kSystemInterval{500};
  static constexpr Millis kWindowStateInterval{1000};

  MainWindow(ConsoleContext& ctx, LifecycleHooks& hooks, StartupProgress& progress, CoreServices services);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Runs FormCreate and then FormShow, one step per loop task.
  void Start();

  // The File menu's "Exit" and the exit button: CommitPendingEdits, then
  // FormClose. In install mode it is the one close that switches the PC off.
  void ExitButtonClick();
  // Every other close (a signal from a service restart or a log-out, the
  // terms refused): never switches the PC off. Runs once; a second call does
  // nothing. on_closed runs at its end.
  void FormClose() { Close(false); }
  void set_on_closed(std::function<void()> on_closed) { on_closed_ = std::move(on_closed); }

  ConsolePhase phase() const { return phase_; }
  const std::string& version() const { return services_.version; }
  StartupProgress& progress() { return progress_; }
  SessionDialog& session_dialog() { return session_dialog_; }
  TermsDialog& terms_dialog() { return terms_dialog_; }

  // The toolbar buttons the enabling pause enables.
  bool toolbar_enabled() const { return toolbar_enabled_; }
  bool quick_template_enabled() const { return quick_template_enabled_; }
  // A page asked to open this panel at start-up ("system" when RunConf was
  // set); pages open it through its password prompt. Empty: none.
  const std::string& startup_panel() const { return startup_panel_; }

  // Page visibility reports (WindowStateTimer's "minimised").
  void ReportVisibility(const std::string& page, bool visible);
  // Pages flash their tab title while this is set.
  bool flashing() const { return flashing_; }

  // Timers, for tests and for the timer reset of the operator console.
  Timer& enable_buttons_timer() { return enable_buttons_timer_; }
  Timer& system_timer() { return system_timer_; }
  Timer& window_state_timer() { return window_state_timer_; }

 private:
  using Step = std::function<void()>;
  void RunNextStep();
  void Then(std::deque<Step> steps);
  // Steps wait for a modal dialog: the sequence resumes when it closes.
  void PauseSteps() { paused_ = true; }
  void ResumeSteps();

  void Close(bool operator_exit);

  std::deque<Step> FormCreateSteps();
  std::deque<Step> FormShowSteps();
  bool CreateFolders();
  void SelfReplaceUpdater();
  void WriteVenueNumberFile();
  void ApplyInstallMode();
  void CheckTemplates();
  void RegisterComponents();
  void ShowOutputScreen();
  // "ZEB Variro Number - " + venue number, or the configuration warning.
  std::string MainTitle() const;

  void EnableButtonsTimerTimer();
  void SystemTimerTimer();
  void WindowStateTimerTimer();
  void CheckUpdates();

  // Writes a setting and shows a failed write to the operator.
  void WriteOrShow(const std::function<void()>& write);

  ConsoleContext& ctx_;
  LifecycleHooks& hooks_;
  StartupProgress& progress_;
  CoreServices services_;
  SessionDialog session_dialog_;
  TermsDialog terms_dialog_;
  WindowState window_state_;

  Timer enable_buttons_timer_;
  Timer system_timer_;
  Timer window_state_timer_;

  ConsolePhase phase_ = ConsolePhase::kCreating;
  std::deque<Step> steps_;
  bool paused_ = false;
  bool step_posted_ = false;
  bool toolbar_enabled_ = false;
  bool quick_template_enabled_ = false;
  bool flashing_ = false;
  std::string startup_panel_;
  std::function<void()> on_closed_;
  bool run_configuration_ = false;  // RunConf was set at this start
  bool settings_loaded_ = false;  // LoadSettings has run: closing may write settings back
  bool templates_ok_ = false;     // the template check passed
  // Guards posted tasks against a MainWindow that is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::thread update_worker_;
};

}  // namespace zeb
