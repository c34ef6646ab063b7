// Date and time formatting with the Delphi format letters, in English and in
// the PC's local time zone, plus the short date used to store dates in
// settings. Pure functions; any thread.
//
// Letters (case does not matter):
//   d dd ddd dddd   day, day with zero, "Fri", "Friday" (ddddd: short date)
//   m mm mmm mmmm   month, month with zero, "Mar", "March"; right after an
//                   hour letter m/mm mean minutes, as in "hh-mm-ss"
//   yy yyyy         two- and four-digit year
//   h hh            hour (12-hour when an am/pm follows before the next hour)
//   n nn  s ss      minutes, seconds
//   z zzz           milliseconds
//   am/pm           "am" or "pm" in the case written; a/p gives "a"/"p"
//   t tt  c         short time "hh:nn", long time "hh:nn:ss", short date and long time
//   '...' "..."     copied without the quotes
// Every other character is copied.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/loop/event_loop.h"

namespace zeb {

inline constexpr std::string_view kShortDateFormat = "dd/mm/yyyy";
inline constexpr std::string_view kLongTimeFormat = "hh:nn:ss";

std::string FormatDateTime(std::string_view format, WallTime t);

std::string FormatShortDate(WallTime t);  // "07/03/2014"
std::string FormatLongTime(WallTime t);   // "21:05:00"

// Midnight (local) of a short date "d/m/yyyy" (zeros optional; a two-digit
// year means 20yy below 50, else 19yy), or nullopt when the text is not a
// valid date of the years 1678 to 2261 (those a WallTime holds).
std::optional<WallTime> TryParseShortDate(std::string_view text);
// As above, but an unparseable text gives LongPastDate().
WallTime ParseShortDate(std::string_view text);

// The zero date of the desktop toolkit, 30/12/1899: "a date long past".
WallTime LongPastDate();

// A local calendar time; month 1-12. Used by tests and by parsing.
WallTime MakeLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       int millisecond = 0);

}  // namespace zeb
