// The weekly plans of the slideshow scheduler: one file per weekday,
// "Conf/Slideshow Schedules/" + weekday + ".ini", section "Schedule", keys
// "Hour0" ... "Hour23" naming the slideshow of the hour starting then (empty
// or missing: nothing planned; a missing file: an empty plan).
//
// Two copies of a plan are kept, as the tab shows them: the plan in memory,
// which the hour follow-up reads, and the grid's column of names. "New"
// empties the grid and deletes the file but leaves the plan in memory until
// a weekday is loaded again.
//
// REQUIRES: loop thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/core/console_context.h"

namespace zeb {

inline constexpr std::array<std::string_view, 7> kWeekdays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                              "Friday", "Saturday", "Sunday"};
inline constexpr int kHours = 24;
using HourPlan = std::array<std::string, kHours>;

bool IsWeekday(std::string_view name);
// The weekday above in the picker's order; "Sunday" for "Monday".
// REQUIRES: IsWeekday(weekday).
std::string_view PreviousWeekday(std::string_view weekday);
// "00:00 - 01:00" ... "23:00 - 00:00".
std::string HourLabel(int hour);

class WeeklySchedule {
 public:
  explicit WeeklySchedule(ConsoleContext& ctx) : ctx_(ctx) {}

  // Loads the weekday's plan into memory and into the grid. A file that
  // cannot be read goes to the error log as "LoadSchedule - " + the reason,
  // and loading stops there (with the grid emptied). REQUIRES: IsWeekday.
  void LoadSchedule(std::string_view weekday);

  // Plans name for the hour (empty: Clear), then loads the weekday again.
  // REQUIRES: IsWeekday, 0 <= hour < 24. Throws FileError.
  void SetHour(std::string_view weekday, int hour, const std::string& name);
  // "New": the grid is emptied and the weekday's file deleted.
  void New(std::string_view weekday);
  // "Copy from previous day": the weekday's file becomes a copy of the
  // previous weekday's (none when that day has none), then it is loaded.
  void CopyFromPreviousDay(std::string_view weekday);

  const HourPlan& plan() const { return plan_; }
  const HourPlan& grid() const { return grid_; }
  // The weekday loaded last; empty before the first load.
  const std::string& loaded_weekday() const { return loaded_weekday_; }

  std::filesystem::path FileOf(std::string_view weekday) const;

 private:
  ConsoleContext& ctx_;
  HourPlan plan_;
  HourPlan grid_;
  std::string loaded_weekday_;
};

}  // namespace zeb
