/*
 * Keeps the time of each page's latest visible report and judges from their ages whether a page
 * still shows.
 */
#include "console/core/window_state.h"

namespace zeb {

void WindowState::Report(const std::string& page, bool visible, SteadyTime now) {
  // Run-out entries are dropped on each report, so vanished pages do not pile up.
  std::erase_if(visible_since_report_,
                [&](const auto& entry) { return now - entry.second >= kVisibleReportLifetime; });
  if (visible)
    visible_since_report_[page] = now;
  else
    visible_since_report_.erase(page);
}

bool WindowState::minimised(SteadyTime now) const {
  for (const auto& [page, reported] : visible_since_report_)
    if (now - reported < kVisibleReportLifetime) return false;
  return true;
}

}  // namespace zeb
