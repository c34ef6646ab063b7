/*
 * Checks the JPEG tools on pictures made in memory: content sniffing, quarter turns, the EXIF
 * orientation reset, thumbnail sizes and the refusal of other bytes. Turned pictures are judged by
 * their size, a few pixels and their orientation tag, not byte for byte, because the route that
 * encodes again is lossy. Each test builds its own input, so their order does not matter.
 */
#include "console/pictures/jpeg_tools.h"

#include <gtest/gtest.h>

#include "console/pictures/testing/test_jpegs.h"

namespace zeb {
namespace {

using testing::ExifOrientation;
using testing::kBlue;
using testing::kRed;
using testing::MakeJpeg;
using testing::Near;
using testing::PixelAt;
using testing::WithExifOrientation;

TEST(JpegToolsTest, ContentDecidesWhatAFileIs) {
  const std::string jpeg = MakeJpeg(16, 16);
  const struct {
    std::string bytes;
    bool jpeg, flash;
  } cases[] = {
      {jpeg, true, false},
      {"FWS\x0A", false, true},
      {"CWS\x0A", false, true},
      {"ZWS\x0A", false, true},
      {"<html><script>alert(1)</script>", false, false},
      {"GIF89a", false, false},
      {"\xFF\xD8", false, false},
      {"", false, false},
  };
  // Two leading bytes alone do not make a JPEG, and an empty string is neither kind.
  for (const auto& c : cases) {
    EXPECT_EQ(LooksLikeJpeg(c.bytes), c.jpeg) << c.bytes;
    EXPECT_EQ(LooksLikeFlash(c.bytes), c.flash) << c.bytes;
  }
}

// Red left half, blue right half: a clockwise turn puts red on top, an
// anticlockwise one at the bottom.
TEST(JpegToolsTest, QuarterTurnsAreLosslessOnWholeBlocksAndReencodedOtherwise) {
  const struct {
    int width, height;
    QuarterTurn turn;
    bool lossless;
  } cases[] = {
      {64, 32, QuarterTurn::Clockwise, true},
      {64, 32, QuarterTurn::Anticlockwise, true},
      {30, 20, QuarterTurn::Clockwise, false},
      {30, 20, QuarterTurn::Anticlockwise, false},
  };
  for (const auto& c : cases) {
    const RotatedJpeg rotated = RotateJpeg(MakeJpeg(c.width, c.height), c.turn);
    EXPECT_EQ(rotated.lossless, c.lossless) << c.width;
    const JpegSize size = ReadJpegSize(rotated.bytes);
    // A quarter turn swaps the sides: 64x32 must come back as 32x64. The pixel positions below are
    // worked out from this size, so a mismatch ends the test.
    ASSERT_EQ(size.width, c.height);
    ASSERT_EQ(size.height, c.width);
    const bool red_on_top = c.turn == QuarterTurn::Clockwise;
    // The turn moves the colour border to mid height, row 32 of 64, so rows 2 and height - 3 lie
    // well inside one colour each.
    EXPECT_TRUE(Near(PixelAt(rotated.bytes, size.width / 2, 2), red_on_top ? kRed : kBlue)) << c.width;
    EXPECT_TRUE(Near(PixelAt(rotated.bytes, size.width / 2, size.height - 3), red_on_top ? kBlue : kRed)) << c.width;
  }
}

TEST(JpegToolsTest, TurnedPicturesSayTheyAreStoredUpright) {
  for (bool little : {true, false})
    for (int width : {64, 30}) {  // lossless, then encoded again
      // The size picks the route: 64x32 is whole blocks, 30x20 is not. Both routes must turn the 6
      // into 1, in either byte order.
      const std::string tagged = WithExifOrientation(MakeJpeg(width, width == 64 ? 32 : 20), 6, little);
      ASSERT_EQ(ExifOrientation(tagged), 6);
      const RotatedJpeg rotated = RotateJpeg(tagged, QuarterTurn::Clockwise);
      EXPECT_EQ(rotated.lossless, width == 64);
      EXPECT_EQ(ExifOrientation(rotated.bytes), 1) << "little " << little << " width " << width;
    }
  std::string untagged = MakeJpeg(16, 16);
  EXPECT_FALSE(ResetExifOrientation(untagged));
}

TEST(JpegToolsTest, ThumbnailsFitTheSideAndKeepTheShape) {
  const struct {
    int width, height, thumb_width, thumb_height;
  } cases[] = {{1600, 1200, 160, 120}, {1200, 1600, 120, 160}, {100, 50, 100, 50}};
  for (const auto& c : cases) {
    // 1600x1200 shrinks ten times to 160x120, while 100x50 already fits and must not be enlarged.
    const JpegSize size = ReadJpegSize(JpegThumbnail(MakeJpeg(c.width, c.height), 160));
    EXPECT_EQ(size.width, c.thumb_width) << c.width;
    EXPECT_EQ(size.height, c.thumb_height) << c.width;
  }
}

TEST(JpegToolsTest, WhatIsNotAJpegIsRefused) {
  EXPECT_THROW(JpegThumbnail("<html>", 160), JpegError);
  EXPECT_THROW(RotateJpeg("FWS", QuarterTurn::Clockwise), JpegError);
}

}  // namespace
}  // namespace zeb
