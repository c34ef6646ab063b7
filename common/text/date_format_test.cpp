/*
 * Checks the format letters, the 12-hour clock and short-date parsing through tables of inputs and
 * expected results. Moments are built from local calendar fields and printed as local fields, so
 * the expected texts name no time zone.
 */
#include "common/text/date_format.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(DateFormatTest, DelphiLetters) {
  // Day, month, minute and second are single digits and all differ, so both missing padding and a
  // mixed-up letter show in the text. The hour is past noon to tell the two clocks apart.
  const WallTime friday_night = MakeLocalTime(2014, 3, 7, 21, 5, 9, 42);
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"yyyy-mmm-dd-dddd-hh-nn", "2014-Mar-07-Friday-21-05"},
      {"ddd dd mmm - hh:nn:ss:zzz am/pm ", "Fri 07 Mar - 09:05:09:042 pm "},
      {"ddd dd mmm yy - h:nn:ss:zzz am/pm  ", "Fri 07 Mar 14 - 9:05:09:042 pm  "},
      {"ddd dd mmm - hh:nn:ss:zzz", "Fri 07 Mar - 21:05:09:042"},
      {"ddd dd mmm - hh:nn:ss am/pm", "Fri 07 Mar - 09:05:09 pm"},
      {"dd-mmm-yy hh-mm-ss", "07-Mar-14 21-05-09"},  // m after an hour is minutes
      {"hh:mm", "21:05"},
      {"mm/dd/yyyy", "03/07/2014"},
      {"hh dd mm", "21 07 03"},  // not right after the hour: the month
      {"d/m/yy", "7/3/14"},
      {"mmmm dddd", "March Friday"},
      {"DD MMM YYYY", "07 Mar 2014"},
      {"h AM/PM", "9 PM"},
      {"h a/p", "9 p"},
      {"h ampm", "9 PM"},
      {"s.z", "9.42"},
      {"n", "5"},
      {"ddddd", "07/03/2014"},
      {"t|tt", "21:05|21:05:09"},
      {"c", "07/03/2014 21:05:09"},
      {"'dd at' hh\"h\"", "dd at 21h"},
      {"x-[]!", "x-[]!"},
      {"", ""},
  };
  // The format is printed on failure, as the line number is the same for every row.
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, friday_night), c.expected) << c.format;
}

TEST(DateFormatTest, TwelveHourClock) {
  // The hours stand on both sides of midnight and noon, where the rule changes: 0 and 12 must both
  // print as 12.
  struct Case {
    int hour;
    const char* expected;  // "hh:nn am/pm"
  } cases[] = {{0, "12:30 am"}, {1, "01:30 am"}, {11, "11:30 am"}, {12, "12:30 pm"}, {13, "01:30 pm"}, {23, "11:30 pm"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime("hh:nn am/pm", MakeLocalTime(2014, 3, 8, c.hour, 30)), c.expected) << c.hour;
  }
  // Only an am/pm before the next hour letter makes an hour 12-hour.
  EXPECT_EQ(FormatDateTime("hh hh am/pm", MakeLocalTime(2014, 3, 8, 15, 0)), "15 03 pm");
}

TEST(DateFormatTest, ShortDateAndLongTime) {
  const WallTime t = MakeLocalTime(2014, 3, 7, 21, 5, 9);
  EXPECT_EQ(FormatShortDate(t), "07/03/2014");
  EXPECT_EQ(FormatLongTime(t), "21:05:09");
}

TEST(DateFormatTest, ParsesTheShortDateBackToMidnight) {
  const WallTime march_7 = MakeLocalTime(2014, 3, 7);
  // The valid rows cover optional zeros, outer spaces, both two-digit centuries and a leap day;
  // the last rows hold the edges of the accepted years.
  struct Case {
    const char* text;
    std::optional<WallTime> expected;
  } cases[] = {
      {"07/03/2014", march_7},
      {" 7/3/2014 ", march_7},
      {"7/3/14", march_7},
      {"29/02/2016", MakeLocalTime(2016, 2, 29)},
      {"01/01/99", MakeLocalTime(1999, 1, 1)},
      {"29/02/2014", std::nullopt},
      {"32/01/2014", std::nullopt},
      {"07/13/2014", std::nullopt},
      {"2014-03-07", std::nullopt},
      {"07/03", std::nullopt},
      {"a/b/c", std::nullopt},
      {"", std::nullopt},
      // Beyond the years the clock holds: refused instead of overflowing.
      {"07/03/1007", std::nullopt},
      {"31/12/9999", std::nullopt},
      {"01/01/1678", MakeLocalTime(1678, 1, 1)},
      {"31/12/2261", MakeLocalTime(2261, 12, 31)},
  };
  // Comparing optionals tests refusal and value in one step: a refused text equals only nullopt.
  for (const auto& c : cases) EXPECT_EQ(TryParseShortDate(c.text), c.expected) << c.text;
  // The 21:05 is lost in the short date, so the way back ends at midnight.
  EXPECT_EQ(ParseShortDate(FormatShortDate(MakeLocalTime(2014, 3, 7, 21, 5))), march_7);
  EXPECT_EQ(ParseShortDate("not a date"), LongPastDate());
  // A date before 1970 has a negative time value, so this also takes formatting through that
  // range.
  EXPECT_EQ(FormatShortDate(LongPastDate()), "30/12/1899");
}

}  // namespace
}  // namespace zeb
