/*
 * Walks a format string one run of equal letters at a time to turn a moment into text, and turns a
 * typed day/month/year back into local midnight. FormatDateTime splits the moment once into
 * calendar fields and milliseconds, and Format then appends to a single output string, re-entering
 * itself through FormatInto for letters that stand for a whole format. Parsing checks the fields
 * itself before MakeLocalTime, because mktime would quietly roll a wrong date over. Both
 * directions use the process's local time zone and keep nothing between calls.
 */
#include "common/text/date_format.h"

#include <array>
#include <cctype>
#include <charconv>
#include <ctime>

namespace zeb {
namespace {

// Indexed by tm_wday, which counts from Sunday as 0, so the order must not change.
constexpr std::array<std::string_view, 7> kShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};
// Indexed by tm_mon, which counts from 0: March is entry 2.
constexpr std::array<std::string_view, 12> kShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kLongMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view kShortTimeFormat = "hh:nn";

struct Parts {
  std::tm tm{};
  int millisecond = 0;
};

// Rounds down to the second, not towards zero, so that millisecond stays within 0 to 999 before
// 1970 too: 1 ms before the epoch gives second -1 and millisecond 999.
Parts Split(WallTime t) {
  using namespace std::chrono;
  auto since = t.time_since_epoch();
  auto secs = floor<seconds>(since);
  Parts parts;
  parts.millisecond = static_cast<int>(duration_cast<milliseconds>(since - secs).count());
  const std::time_t tt = static_cast<std::time_t>(secs.count());
  localtime_r(&tt, &parts.tm);
  return parts;
}

// Pads with zeros on the left but cuts nothing off: 5 with min_digits 2 gives "05", 2014 with 2
// would give "2014". Any int fits the buffer, so the error code is not looked at.
void AppendNumber(std::string& out, int value, int min_digits) {
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  for (int pad = min_digits - static_cast<int>(end - buffer); pad > 0; --pad) out.push_back('0');
  out.append(buffer, end);
}

// The cast matters where char is signed: toupper is undefined for negative values, which the bytes
// of non-ASCII text would be.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(text[i]) != Upper(prefix[i])) return false;
  }
  return true;
}

// Whether an hour letter at this point is a 12-hour hour: an am/pm marker
// comes before the next hour letter, outside quotes.
bool AmPmFollows(std::string_view rest) {
  bool quoted = false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '\'' || c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == 'a' || c == 'A')) {
      const auto tail = rest.substr(i);
      return StartsWithNoCase(tail, "am/pm") || StartsWithNoCase(tail, "a/p") || StartsWithNoCase(tail, "ampm");
    } else if (!quoted && (c == 'h' || c == 'H')) {
      // A later hour letter takes over the marker: in "hh hh am/pm" at 15:00 the first hour prints
      // 15 and the second 03.
      return false;
    }
  }
  return false;
}

// Declared ahead because Format and FormatInto call each other.
void Format(std::string& out, std::string_view format, const Parts& p, int depth);

// Ends the recursion: the caller's format runs at depth 0, a format it expands to at 1, and
// nothing below depth 2 is expanded. The two format constants hold no composite letters, so today
// 1 is enough; the limit matters if one of them ever gains a t or c.
void FormatInto(std::string& out, std::string_view format, const Parts& p, int depth) {
  if (depth < 2) Format(out, format, p, depth + 1);
}

// Each branch must move i forward, or the loop would not end. Letters that take a run advance by
// count; markers, quotes and plain characters advance by their own length.
void Format(std::string& out, std::string_view format, const Parts& p, int depth) {
  const std::tm& tm = p.tm;
  // The last letter seen, which separators and quoted text leave alone. So "hh:mm" reads mm as
  // minutes while "hh dd mm" reads it as the month. Once an m has become N, a second mm is a month
  // again.
  char last_letter = 0;
  std::size_t i = 0;
  while (i < format.size()) {
    // A run is made of the same character in the same case, although its meaning ignores case:
    // "dD" is two single runs and prints "77" on the 7th.
    const char starter = format[i];
    char token = Upper(starter);
    std::size_t count = 1;
    while (i + count < format.size() && format[i + count] == starter) ++count;
    if (std::isalpha(static_cast<unsigned char>(starter))) {
      // An m right after an hour means minutes ("hh-mm-ss").
      if (token == 'M' && last_letter == 'H') token = 'N';
      last_letter = token;
    }
    switch (token) {
      case 'Y':
        if (count <= 2) {
          // A single y also gives two digits, padded: 2005 becomes "05".
          AppendNumber(out, (tm.tm_year + 1900) % 100, 2);
        } else {
          AppendNumber(out, tm.tm_year + 1900, 4);
        }
        i += count;
        break;
      case 'M':
        if (count <= 2) {
          AppendNumber(out, tm.tm_mon + 1, static_cast<int>(count));
        } else {
          out.append(count == 3 ? kShortMonthNames[tm.tm_mon] : kLongMonthNames[tm.tm_mon]);
        }
        i += count;
        break;
      case 'D':
        if (count <= 2) {
          AppendNumber(out, tm.tm_mday, static_cast<int>(count));
        } else if (count == 3) {
          out.append(kShortDayNames[tm.tm_wday]);
        } else if (count == 4) {
          out.append(kLongDayNames[tm.tm_wday]);
        } else {
          FormatInto(out, kShortDateFormat, p, depth);
        }
        i += count;
        break;
      case 'H': {
        int hour = tm.tm_hour;
        // Only the text after this run is searched, so a marker written before the hour has no
        // effect. On the 12-hour clock 0 and 12 both print as 12, and 13 as 1.
        if (AmPmFollows(format.substr(i + count))) {
          hour = hour % 12;
          if (hour == 0) hour = 12;
        }
        AppendNumber(out, hour, count >= 2 ? 2 : 1);
        i += count;
        break;
      }
      case 'N':
        AppendNumber(out, tm.tm_min, count >= 2 ? 2 : 1);
        i += count;
        break;
      case 'S':
        AppendNumber(out, tm.tm_sec, count >= 2 ? 2 : 1);
        i += count;
        break;
      case 'Z':
        // Two or more z give three digits, so 42 ms is "042" and can follow a seconds field as a
        // fraction; a single z gives "42".
        AppendNumber(out, p.millisecond, count >= 2 ? 3 : 1);
        i += count;
        break;
      case 'T':
        FormatInto(out, count == 1 ? kShortTimeFormat : kLongTimeFormat, p, depth);
        i += count;
        break;
      case 'C':
        FormatInto(out, kShortDateFormat, p, depth);
        out.push_back(' ');
        FormatInto(out, kLongTimeFormat, p, depth);
        i += count;
        break;
      case 'A': {
        // The marker is matched from i whatever the run length. An a that starts no marker is
        // copied alone, so the next a gets its own try.
        const auto rest = format.substr(i);
        const bool pm = tm.tm_hour >= 12;
        if (StartsWithNoCase(rest, "am/pm")) {
          out.append(rest.substr(pm ? 3 : 0, 2));  // in the case the format spells it
          i += 5;
        } else if (StartsWithNoCase(rest, "a/p")) {
          // The marker's own character is copied, which keeps its case; "ampm" below gives
          // capitals however it is spelled.
          out.push_back(rest[pm ? 2 : 0]);
          i += 3;
        } else if (StartsWithNoCase(rest, "ampm")) {
          out.append(pm ? "PM" : "AM");
          i += 4;
        } else {
          out.push_back(starter);
          i += 1;
        }
        break;
      }
      case '\'':
      case '"': {
        // Only the same kind of quote closes the text, so the other kind can stand inside it. For
        // 'dd at' with i at 0, close is 6, five characters are copied and reading goes on at 7. An
        // unclosed quote runs to the end of the format.
        const auto close = format.find(starter, i + 1);
        const auto end = close == std::string_view::npos ? format.size() : close;
        out.append(format.substr(i + 1, end - i - 1));
        i = close == std::string_view::npos ? format.size() : close + 1;
        break;
      }
      default:
        out.push_back(starter);
        i += 1;
        break;
    }
  }
}

// At most four characters, so the value cannot overflow, and all of them must be used up: "7x"
// fails. value may be changed even then, so it counts only when the result is true.
bool ParseField(std::string_view text, int& value) {
  if (text.empty() || text.size() > 4) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string FormatDateTime(std::string_view format, WallTime t) {
  std::string out;
  out.reserve(format.size() + 16);
  Format(out, format, Split(t), 0);
  return out;
}

std::string FormatShortDate(WallTime t) { return FormatDateTime(kShortDateFormat, t); }
std::string FormatLongTime(WallTime t) { return FormatDateTime(kLongTimeFormat, t); }

WallTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Lets mktime work out whether daylight saving applies on that date; a fixed 0 would move summer
  // times by an hour in zones that have it.
  tm.tm_isdst = -1;
  // mktime brings fields outside their range back into it, so 31 April would become 1 May; callers
  // with unchecked input must test it first. Milliseconds are added last because std::tm has no
  // field for them.
  return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(millisecond);
}

std::optional<WallTime> TryParseShortDate(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // For "7/3/2014" the slashes are at 1 and 3, giving "7", "3" and "2014". A third slash would
  // land in the year text and make ParseField refuse it.
  const auto first = text.find('/');
  if (first == std::string_view::npos) return std::nullopt;
  const auto second = text.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  int day = 0, month = 0, year = 0;
  const auto year_text = text.substr(second + 1);
  if (!ParseField(text.substr(0, first), day) || !ParseField(text.substr(first + 1, second - first - 1), month) ||
      !ParseField(year_text, year)) {
    return std::nullopt;
  }
  // The length of the text decides, not its value: "49" is 2049 and "50" is 1950, but "0014" stays
  // 14 and is refused below.
  if (year_text.size() <= 2) year += year < 50 ? 2000 : 1900;
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The years a WallTime holds (nanoseconds from 1970 in 64 bits); a date
  // outside them would overflow, not parse.
  static constexpr int kFirstYear = 1678, kLastYear = 2261;
  // The month has to be checked before it indexes kDaysInMonth.
  if (month < 1 || month > 12 || day < 1 || year < kFirstYear || year > kLastYear) return std::nullopt;
  // Gregorian rule: 2000 and 2016 are leap years, 1900 and 2014 are not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day > days) return std::nullopt;
  return MakeLocalTime(year, month, day);
}

// The result for bad text equals that for "30/12/1899"; callers that must tell them apart need
// TryParseShortDate.
WallTime ParseShortDate(std::string_view text) { return TryParseShortDate(text).value_or(LongPastDate()); }

WallTime LongPastDate() { return MakeLocalTime(1899, 12, 30); }

}  // namespace zeb
