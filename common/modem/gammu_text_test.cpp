/*
 * Checks the text and time conversions by round trips, exact bytes, malformed input and the limits
 * of a fixed field.
 */
#include "common/modem/gammu_text.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zeb::gammu {
namespace {

using namespace std::chrono;

TEST(GammuTextTest, Utf8SurvivesTheRoundTrip) {
  for (const char* text : {"", "plain", "Zürich ☺", "two\nlines\r\n", "emoji 😀 outside the BMP"}) {
    EXPECT_EQ(to_utf8(from_utf8(text).data()), text);
  }
}

TEST(GammuTextTest, WritesBigEndianUnitsWithATerminator) {
  EXPECT_EQ(from_utf8("Zü"), (std::vector<unsigned char>{0x00, 'Z', 0x00, 0xFC, 0x00, 0x00}));
}

TEST(GammuTextTest, InvalidUtf8BecomesReplacementCharacters) {
  // 0xFF can't start a sequence, and 0xC3 promises a second byte that never comes. The literals
  // are split so that "b" isn't read as part of the hex escape.
  EXPECT_EQ(to_utf8(from_utf8("a\xFF" "b\xC3").data()), "a\uFFFD" "b\uFFFD");
}

TEST(GammuTextTest, FixedFieldRefusesWhatDoesNotFit) {
  unsigned char field[10];  // four units and the terminator
  EXPECT_TRUE(copy_into_field(field, sizeof field, "+123"));
  EXPECT_EQ(to_utf8(field), "+123");
  // Five units and the terminator take 12 bytes, two more than the field has.
  EXPECT_FALSE(copy_into_field(field, sizeof field, "+1234"));
  EXPECT_EQ(to_utf8(field), "");
}

TEST(GammuTextTest, TimesKeepTheirZone) {
  GSM_DateTime noon_in_zurich{.Timezone = 3600, .Second = 5, .Minute = 30, .Hour = 12, .Day = 2, .Month = 7, .Year = 2024};
  WallTime expected = sys_days(2024y / July / 2) + 11h + 30min + 5s;
  EXPECT_EQ(to_wall_time(noon_in_zurich), expected);
  // The 250 ms vanish because the calendar fields stop at whole seconds.
  GSM_DateTime utc = from_wall_time(expected + 250ms);
  EXPECT_EQ(to_wall_time(utc), expected);
  EXPECT_EQ(utc.Hour, 11);
  EXPECT_EQ(utc.Timezone, 0);
}

TEST(GammuTextTest, MissingTimeIsNoTime) {
  // All-zero fields fail on the year, the next case on 31 February.
  EXPECT_EQ(to_wall_time(GSM_DateTime{}), std::nullopt);
  EXPECT_EQ(to_wall_time(GSM_DateTime{.Timezone = 0, .Second = 0, .Minute = 0, .Hour = 0, .Day = 31, .Month = 2, .Year = 2024}),
            std::nullopt);
}

}  // namespace
}  // namespace zeb::gammu
