/*
 * Converts between WallTime and the fixed-width local-time text kept in the database. Formatting
 * splits an instant into whole seconds, which go through localtime_r, and milliseconds, which are
 * appended as three digits. Parsing goes the other way: punctuation, digits and ranges are checked
 * before MakeLocalTime is called. The only state kept between calls is a per-thread memo of the
 * last second formatted.
 */
#include "common/db/db_time.h"

#include <cstdio>
#include <ctime>

#include <fmt/format.h>

#include "common/db/database.h"
#include "common/text/date_format.h"

namespace zeb {
namespace {

// Reads exactly count digits from pos; a sign, a space or text that ends too soon fails. After a
// failure out may hold a partial number, so it is used only when the result is true.
bool digits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
  if (pos + count > s.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

std::string day_text(std::chrono::year_month_day day) {
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(day.year()),
                     static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
}

}  // namespace

std::string ToDbTime(WallTime t) {
  using namespace std::chrono;
  const auto since_epoch = duration_cast<milliseconds>(t.time_since_epoch());
  // duration_cast rounds toward zero: -1 ms gives 0 s and -1 ms, which the correction below turns
  // into -1 s and 999 ms.
  auto secs = duration_cast<seconds>(since_epoch);
  auto ms = since_epoch - secs;
  if (ms.count() < 0) {  // before 1970: keep milliseconds positive
    secs -= seconds(1);
    ms += seconds(1);
  }
  // A burst stamps many rows within one second: its date and time are
  // worked out once.
  thread_local std::time_t memo_second = 0;
  thread_local std::string memo_text;
  const std::time_t tt = static_cast<std::time_t>(secs.count());
  // Second 0 is a real time, so the empty text, not memo_second, marks a thread's first call.
  if (memo_text.empty() || tt != memo_second) {
    std::tm tm{};
    localtime_r(&tt, &tm);
    memo_text = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                            tm.tm_hour, tm.tm_min, tm.tm_sec);
    memo_second = tt;
  }
  const int millis = static_cast<int>(ms.count());
  std::string text = memo_text;
  // Leading zeros are kept, 7 becoming "007", because text order matches time order only at a
  // fixed width.
  text.push_back(static_cast<char>('0' + millis / 100));
  text.push_back(static_cast<char>('0' + millis / 10 % 10));
  text.push_back(static_cast<char>('0' + millis % 10));
  return text;
}

WallTime FromDbTime(std::string_view text) {
  int year, month, day, hour, minute, second, millis = 0;
  // The length is tested first, so the fixed positions after it lie inside the text.
  const bool shape_ok = (text.size() == 19 || text.size() == 23) && text[4] == '-' &&
                        text[7] == '-' && text[10] == ' ' && text[13] == ':' && text[16] == ':' &&
                        (text.size() == 19 || text[19] == '.');
  // The order matters: digits() fills each field before the calendar and range checks read it.
  // Without a fraction millis stays 0.
  const bool ok = shape_ok && digits(text, 0, 4, year) && digits(text, 5, 2, month) &&
                  digits(text, 8, 2, day) && digits(text, 11, 2, hour) &&
                  digits(text, 14, 2, minute) && digits(text, 17, 2, second) &&
                  (text.size() == 19 || digits(text, 20, 3, millis)) && 
                  std::chrono::year_month_day(std::chrono::year(year),
                                              std::chrono::month(static_cast<unsigned>(month)),
                                              std::chrono::day(static_cast<unsigned>(day)))
                      .ok() &&
                  hour <= 23 && minute <= 59 &&
                  second <= 59;
  if (!ok) throw DatabaseError(fmt::format("'{}' is not a valid date and time", text));
  return MakeLocalTime(year, month, day, hour, minute, second, millis);
}

std::string DbDayStart(std::chrono::year_month_day day) { return day_text(day) + " 00:00:00.000"; }

std::string DbDayEnd(std::chrono::year_month_day day) { return day_text(day) + " 23:59:59.999"; }

std::chrono::year_month_day LocalDay(WallTime t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return std::chrono::year_month_day{std::chrono::year(tm.tm_year + 1900),
                                     std::chrono::month(static_cast<unsigned>(tm.tm_mon + 1)),
                                     std::chrono::day(static_cast<unsigned>(tm.tm_mday))};
}

}  // namespace zeb
