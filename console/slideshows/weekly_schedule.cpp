/*
 * Keeps one INI file per weekday and two copies of the loaded plan. SetHour and
 * CopyFromPreviousDay change the file first and then go through LoadSchedule, so the plan and the
 * grid both come from what is on disk. New does not take that path: it blanks the grid and deletes
 * the file.
 */
#include "console/slideshows/weekly_schedule.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "common/files/file_io.h"
#include "common/ini/ini_file.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

constexpr char kSection[] = "Schedule";

std::string HourKey(int hour) { return "Hour" + std::to_string(hour); }

}  // namespace

bool IsWeekday(std::string_view name) { return std::find(kWeekdays.begin(), kWeekdays.end(), name) != kWeekdays.end(); }

std::string_view PreviousWeekday(std::string_view weekday) {
  const auto it = std::find(kWeekdays.begin(), kWeekdays.end(), weekday);
  // Without this check an unknown name would take end() - 1 and quietly return "Sunday".
  if (it == kWeekdays.end()) throw std::invalid_argument("not a weekday: " + std::string(weekday));
  return it == kWeekdays.begin() ? kWeekdays.back() : *(it - 1);
}

std::string HourLabel(int hour) {
  char text[16];
  // Hour 23 ends at 24 % 24 = 0, so its label closes with 00:00.
  std::snprintf(text, sizeof text, "%02d:00 - %02d:00", hour, (hour + 1) % kHours);
  return text;
}

fs::path WeeklySchedule::FileOf(std::string_view weekday) const {
  return ctx_.home.slideshow_schedules() / (std::string(weekday) + ".ini");
}

void WeeklySchedule::LoadSchedule(std::string_view weekday) {
  grid_.fill("");
  loaded_weekday_ = std::string(weekday);
  ctx_.Guarded("LoadSchedule - ", [&] {
    const IniFile ini(FileOf(weekday));
    // Filled apart from plan_, so a read that throws part way leaves the earlier plan whole
    // instead of mixing two weekdays.
    HourPlan plan;
    for (int hour = 0; hour < kHours; ++hour) plan[hour] = ini.read_string(kSection, HourKey(hour), "");
    plan_ = plan;
    grid_ = plan;
  });
}

void WeeklySchedule::SetHour(std::string_view weekday, int hour, const std::string& name) {
  if (hour < 0 || hour >= kHours) throw std::out_of_range("no hour " + std::to_string(hour));
  std::error_code ec;
  fs::create_directories(ctx_.home.slideshow_schedules(), ec);
  IniFile(FileOf(weekday)).write(kSection, HourKey(hour), name);
  LoadSchedule(weekday);
}

void WeeklySchedule::New(std::string_view weekday) {
  grid_.fill("");
  std::error_code ec;
  // Removing a file that is not there sets no error, so New also succeeds for a weekday without a
  // plan.
  fs::remove(FileOf(weekday), ec);
  if (ec) throw FileError("Could not delete " + FileOf(weekday).string() + ": " + ec.message());
}

void WeeklySchedule::CopyFromPreviousDay(std::string_view weekday) {
  const fs::path target = FileOf(weekday);
  const auto previous = ReadFileIfExists(FileOf(PreviousWeekday(weekday)));
  std::error_code ec;
  if (previous) {
    fs::create_directories(ctx_.home.slideshow_schedules(), ec);
    ReplaceFileAtomically(target, *previous);
  } else {
    // An unplanned previous day is copied as such: the target's own file has to go, or its old
    // hours would stay.
    fs::remove(target, ec);
    if (ec) throw FileError("Could not delete " + target.string() + ": " + ec.message());
  }
  LoadSchedule(weekday);
}

}  // namespace zeb
