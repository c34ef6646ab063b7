/*
 * A burst lasts while each failure follows the last within kQuiet; no timer runs, so its count
 * waits for the next call that finds it over.
 */
#include "console/server/burst_report.h"

#include <utility>

namespace zeb {

BurstReport::BurstReport(std::string name, std::function<void(const std::string&)> write)
    : name_(std::move(name)), write_(std::move(write)) {}

void BurstReport::failed(SteadyTime now, const std::string& line) {
  if (in_burst_ && now - last_failure_ < kQuiet) {
    ++unwritten_;
  } else {
    end_burst();
    in_burst_ = true;
    write_(line + " (more like it are counted, not written)");
  }
  // Counted failures move this too, so a steady trickle stays one burst however long it lasts.
  last_failure_ = now;
}

void BurstReport::succeeded(SteadyTime now) {
  if (in_burst_ && now - last_failure_ >= kQuiet) end_burst();
}

void BurstReport::end_burst() {
  if (in_burst_ && unwritten_ > 0) write_(name_ + " - " + std::to_string(unwritten_) + " more like it");
  in_burst_ = false;
  unwritten_ = 0;
}

}  // namespace zeb
