/*
 * Checks the time text in three ways: conversion there and back, refusal of malformed input, and
 * day bounds used in a real BETWEEN query. The last one needs a database in a temporary folder;
 * the others call the functions directly.
 */
#include "common/db/db_time.h"

#include <gtest/gtest.h>

#include <regex>

#include "common/db/database.h"
#include "common/db/testing/temp_folder.h"

namespace zeb {
namespace {

using namespace std::chrono;

TEST(DbTimeTest, RoundTripsToTheMillisecond) {
  const WallTime t = FromDbTime("2024-03-05 07:08:09.123");
  EXPECT_EQ(ToDbTime(t), "2024-03-05 07:08:09.123");
  // 123 + 877 ms makes a full second, so the carry must reach the seconds field.
  EXPECT_EQ(ToDbTime(t + milliseconds(877)), "2024-03-05 07:08:10.000");
  EXPECT_EQ(FromDbTime("2024-03-05 07:08:09"), t - milliseconds(123));

  // The text holds only milliseconds; a finer clock reading would not compare equal after the
  // round trip.
  const WallTime now = time_point_cast<milliseconds>(system_clock::now());
  EXPECT_TRUE(std::regex_match(ToDbTime(now),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})")));
  EXPECT_EQ(FromDbTime(ToDbTime(now)), now);
}

TEST(DbTimeTest, MalformedTextIsRefused) {
  // Covers wrong lengths, wrong separators, a day the month lacks and an hour out of range.
  for (const char* text : {"", "2024-03-05", "05/03/2024 07:08:09", "2024-02-30 00:00:00",
                           "2024-03-05 24:00:00", "2024-03-05 07:08:09.12", "2024-03-05T07:08:09"}) {
    EXPECT_THROW(FromDbTime(text), DatabaseError) << text;
  }
}

TEST(DbTimeTest, WholeDayRangeIncludesBothEnds) {
  testing::TempFolder folder;
  Database db(folder / "zeb.db");
  const year_month_day day{year(2024), month(6), zeb::day(15)};
  // The first and last rows lie 1 ms outside the day, so three of the five match.
  const char* joined[] = {"2024-06-14 23:59:59.999", "2024-06-15 00:00:00.000",
                          "2024-06-15 12:30:00.000", "2024-06-15 23:59:59.999",
                          "2024-06-16 00:00:00.000"};
  for (const char* t : joined) db.execute("INSERT INTO Numbers (Joined) VALUES (?)", t);
  const auto rows = db.query("SELECT Joined FROM Numbers WHERE Joined BETWEEN ? AND ? ORDER BY Joined",
                             DbDayStart(day), DbDayEnd(day));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["Joined"].as_text(), "2024-06-15 00:00:00.000");
  EXPECT_EQ(rows[2]["Joined"].as_text(), "2024-06-15 23:59:59.999");
  EXPECT_EQ(LocalDay(FromDbTime("2024-06-15 23:59:59.999")), day);
}

}  // namespace
}  // namespace zeb
