/*
 * Runs start-up as a queue of steps, each posted to the event loop on its own so that other events
 * are handled in between. Start queues the creation steps and, as the last of them, one that
 * replaces the queue with the show steps. Pausing or closing halts the chain, and ResumeSteps
 * picks it up where it stopped.
 */
#include "console/core/main_window.h"

#include <exception>

#include "common/files/file_io.h"
#include "console/core/console_context.h"

namespace zeb {

std::string_view PhaseName(ConsolePhase phase) {
  switch (phase) {
    case ConsolePhase::kCreating: return "creating";
    case ConsolePhase::kShowing: return "showing";
    case ConsolePhase::kEnabling: return "enabling";
    case ConsolePhase::kRunning: return "running";
    case ConsolePhase::kClosing: return "closing";
    case ConsolePhase::kClosed: return "closed";
  }
  return "unknown";
}

MainWindow::MainWindow(ConsoleContext& ctx, LifecycleHooks& hooks, StartupProgress& progress, CoreServices services)
    : ctx_(ctx),
      hooks_(hooks),
      progress_(progress),
      services_(std::move(services)),
      session_dialog_(ctx),
      terms_dialog_(ctx),
      enable_buttons_timer_(ctx.loop, kEnableButtonsInterval, [this] { EnableButtonsTimerTimer(); }),
      system_timer_(ctx.loop, kSystemInterval, [this] { SystemTimerTimer(); }),
      window_state_timer_(ctx.loop, kWindowStateInterval, [this] { WindowStateTimerTimer(); }) {}

// Clearing the flag turns callbacks still waiting in the loop into no-ops; the join then keeps the
// update thread from outliving the window.
MainWindow::~MainWindow() {
  *alive_ = false;
  if (update_worker_.joinable()) update_worker_.join();
}

void MainWindow::Start() {
  window_state_timer_.start();  // always running
  std::deque<Step> steps = FormCreateSteps();
  // FormShowSteps is called only when this step runs, after the creation steps before it.
  steps.push_back([this] { Then(FormShowSteps()); });
  Then(std::move(steps));
}

void MainWindow::Then(std::deque<Step> steps) {
  steps_ = std::move(steps);
  RunNextStep();
}

void MainWindow::RunNextStep() {
  // step_posted_ allows one pending callback at a time, so repeated calls cannot run steps twice
  // as fast.
  if (step_posted_ || paused_ || steps_.empty() || ctx_.closing) return;
  step_posted_ = true;
  ctx_.loop.post([this, alive = alive_] {
    if (!*alive) return;
    step_posted_ = false;
    // Checked again because the state may have changed between posting and running.
    if (paused_ || steps_.empty() || ctx_.closing) return;
    // Taken off the queue before it runs, since a step may replace steps_ through Then.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step();
    // Does nothing if the step has already posted its successor through Then.
    RunNextStep();
  });
}

void MainWindow::ResumeSteps() {
  paused_ = false;
  RunNextStep();
}

void MainWindow::ReportVisibility(const std::string& page, bool visible) {
  window_state_.Report(page, visible, ctx_.loop.steady_now());
  WindowStateTimerTimer();  // act at once rather than at the next tick
}

void MainWindow::WriteOrShow(const std::function<void()>& write) {
  try {
    write();
  } catch (const std::exception& e) {
    ctx_.ui.ShowMessage(e.what(), "error");
  }
}

}  // namespace zeb
