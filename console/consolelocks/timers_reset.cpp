/*
 * Stops a list of registered timers and, once a pause has passed, starts again those that were
 * running. Reset notes each entry's state and starts pause_, whose expiry on the loop calls
 * Restart.
 */
#include "console/consolelocks/timers_reset.h"

#include "console/core/console_context.h"

namespace zeb {

TimersReset::TimersReset(ConsoleContext& ctx) : ctx_(ctx), pause_(ctx.loop, kPause, [this] { Restart(); }) {}

void TimersReset::Add(std::string name, std::function<bool()> running, std::function<void()> stop,
                      std::function<void()> start) {
  entries_.push_back({std::move(name), std::move(running), std::move(stop), std::move(start)});
}

void TimersReset::Add(std::string name, Timer& timer) {
  // The timer is held by reference, so it must outlive this object.
  Add(std::move(name), [&timer] { return timer.enabled(); }, [&timer] { timer.stop(); },
      [&timer] { timer.start(); });
}

bool TimersReset::Reset() {
  if (resetting()) return false;
  for (auto& entry : entries_) {
    entry.was_running = entry.running();
    entry.stop();
  }
  pause_.start();
  return true;
}

void TimersReset::Restart() {
  // Ends resetting(), so that the next Reset is accepted.
  pause_.stop();
  // A console that began closing meanwhile keeps its timers stopped.
  if (!ctx_.closing)
    for (auto& entry : entries_)
      if (entry.was_running) ctx_.Guarded(entry.name + " - ", entry.start);
  ctx_.ui.ShowMessage(std::string(kTimersReset));
}

}  // namespace zeb
