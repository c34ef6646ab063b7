// Whether the console is "minimised": no console page is visible. Pages
// report their visibility (document.visibilityState) through the API and
// repeat a visible report while they stay visible; a visible report that is
// not repeated within kVisibleReportLifetime counts as gone, so a page that
// closed without a word does not keep the console "shown" for ever.
//
// The WindowStateTimer (main_window.h) uses it: while no page is visible and
// the attention flag is set, pages flash their tab title.
//
// REQUIRES: loop thread.
#pragma once

#include <map>
#include <string>

#include "common/loop/event_loop.h"

namespace zeb {

inline constexpr Millis kVisibleReportLifetime{30000};

class WindowState {
 public:
  // page: the reporting browser session's id.
  void Report(const std::string& page, bool visible, SteadyTime now);
  // True when no page has a visible report younger than kVisibleReportLifetime.
  bool minimised(SteadyTime now) const;

 private:
  std::map<std::string, SteadyTime> visible_since_report_;
};

}  // namespace zeb
