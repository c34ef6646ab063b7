// The timers reset on the toolbar's logo: every timer that runs is stopped,
// and after a two-second pause started again, then "Timers Reset" is shown.
// The pause runs on the loop, so pages are still answered meanwhile; a timer
// that was not running before (polling switched off for the run, a rotation
// held by missing templates) stays stopped. Subsystems add their timers.
//
// REQUIRES: loop thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/loop/timer.h"

namespace zeb {

struct ConsoleContext;

inline constexpr std::string_view kTimersReset = "Timers Reset";

class TimersReset {
 public:
  static constexpr Millis kPause{2000};

  explicit TimersReset(ConsoleContext& ctx);
  TimersReset(const TimersReset&) = delete;
  TimersReset& operator=(const TimersReset&) = delete;

  // running: whether it runs now; stop and start: as the subsystem does it.
  void Add(std::string name, std::function<bool()> running, std::function<void()> stop,
           std::function<void()> start);
  void Add(std::string name, Timer& timer);

  // False (and nothing done) while a reset is under way.
  bool Reset();
  bool resetting() const { return pause_.enabled(); }

 private:
  struct Entry {
    std::string name;
    std::function<bool()> running;
    std::function<void()> stop, start;
    bool was_running = false;
  };
  void Restart();

  ConsoleContext& ctx_;
  std::vector<Entry> entries_;
  Timer pause_;
};

}  // namespace zeb
