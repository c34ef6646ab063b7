/*
 * Checks QrCodeRows by structure rather than against a stored picture: size, alphabet and finder
 * patterns, then growth and refusal.
 */
#include "common/qr/qr_code.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

// The 7x7 finder pattern that sits in three corners of every QR code.
bool FinderAt(const std::vector<std::string>& rows, std::size_t top, std::size_t left) {
  static const char* kFinder[7] = {"1111111", "1000001", "1011101", "1011101", "1011101", "1000001", "1111111"};
  for (std::size_t y = 0; y < 7; ++y)
    if (rows[top + y].substr(left, 7) != kFinder[y]) return false;
  return true;
}

TEST(QrCodeTest, ALinkBecomesASquareCodeWithItsThreeFinderPatterns) {
  const auto rows = QrCodeRows("https://192.168.100.200:8766/pair#" + std::string(43, 'x'));
  // Stops the test here, because with fewer rows the unsigned subtractions below would wrap
  // around.
  ASSERT_GE(rows.size(), 21u);
  EXPECT_EQ((rows.size() - 17) % 4, 0u) << "a QR code is 17 + 4 * version modules wide";
  for (const auto& row : rows) {
    EXPECT_EQ(row.size(), rows.size());
    EXPECT_EQ(row.find_first_not_of("01"), std::string::npos);
  }
  // A pattern is 7 modules wide, so in the smallest code of 21 the far one starts at 14.
  const std::size_t far = rows.size() - 7;
  EXPECT_TRUE(FinderAt(rows, 0, 0));
  EXPECT_TRUE(FinderAt(rows, 0, far));
  EXPECT_TRUE(FinderAt(rows, far, 0));
  // The corner without a pattern shows that the rows are neither mirrored nor turned.
  EXPECT_FALSE(FinderAt(rows, far, far));
}

TEST(QrCodeTest, ALongerTextNeedsALargerCodeAndTooMuchIsRefused) {
  EXPECT_LT(QrCodeRows("short").size(), QrCodeRows(std::string(200, 'a')).size());
  // The largest code holds 2331 bytes at medium correction.
  EXPECT_THROW(QrCodeRows(std::string(5000, 'a')), std::runtime_error);
}

}  // namespace
}  // namespace zeb
