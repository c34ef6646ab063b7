/*
 * Runs the JPEG functions on small pictures made in memory, with known colours in known places.
 * Turned pictures are read back and compared by size, by a few sampled pixels and by their EXIF
 * orientation. The colours are compared with Near because JPEG coding shifts them slightly.
 * Picture sizes are chosen to steer RotateJpeg onto its lossless or its re-encoding path.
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
  // The start marker alone, two bytes long, does not yet count as a JPEG.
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
  for (const auto& c : cases) {
    EXPECT_EQ(LooksLikeJpeg(c.bytes), c.jpeg) << c.bytes;
    EXPECT_EQ(LooksLikeFlash(c.bytes), c.flash) << c.bytes;
  }
}

// Starting like a JPEG is not enough for what enters the library.
TEST(JpegToolsTest, OnlyAWholeReadableJpegPasses) {
  const std::string jpeg = MakeJpeg(16, 16);
  // Dropping one byte cuts the end marker in half. The last html case has both markers, so the
  // header read has to refuse it.
  const struct {
    std::string bytes;
    bool whole;
  } cases[] = {
      {jpeg, true},
      {jpeg + std::string(64, '\0'), true},  // padded by the camera
      {jpeg.substr(0, jpeg.size() / 2), false},
      {jpeg.substr(0, jpeg.size() - 1), false},
      {"\xFF\xD8\xFF<html><script>alert(1)</script></html>", false},
      {"\xFF\xD8\xFF<html><script>alert(1)</script></html>\xFF\xD9", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWholeReadableJpeg(c.bytes), c.whole) << c.bytes.size();
  EXPECT_FALSE(PictureTooLarge(jpeg));
  // 20001 x 20001 is 400,040,001 pixels against a limit of 100,000,000; the picture's data stays
  // that of 16 x 16.
  EXPECT_TRUE(PictureTooLarge(testing::WithClaimedSize(jpeg, 20001, 20001)));
}

// Red left half, blue right half: a clockwise turn puts red on top, an
// anticlockwise one at the bottom.
TEST(JpegToolsTest, QuarterTurnsAreLosslessOnWholeBlocksAndReencodedOtherwise) {
  // 64 and 32 divide by 8 and by 16, so the blocks are whole. 30 and 20 leave 6 and 4 pixels over
  // beyond blocks of 8, which forces the re-encoding.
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
    // A quarter turn exchanges the sides. This has to hold before the samples below, whose
    // positions come from the size.
    ASSERT_EQ(size.width, c.height);
    ASSERT_EQ(size.height, c.width);
    const bool red_on_top = c.turn == QuarterTurn::Clockwise;
    // Samples the third row from the top and then the third from the bottom, clear of the border
    // between the colours in the middle.
    EXPECT_TRUE(Near(PixelAt(rotated.bytes, size.width / 2, 2), red_on_top ? kRed : kBlue)) << c.width;
    EXPECT_TRUE(Near(PixelAt(rotated.bytes, size.width / 2, size.height - 3), red_on_top ? kBlue : kRed)) << c.width;
  }
}

// What the operator sees, red top left, blue top right, green bottom left,
// yellow bottom right, stored as each EXIF orientation describes it. A turn
// turns what he sees, and the result is stored upright (orientation 1).
TEST(JpegToolsTest, TurnsStartFromWhatTheTagShows) {
  using testing::MakeQuadrantJpeg;
  using testing::Rgb;
  constexpr Rgb R = kRed, B = kBlue, G{20, 200, 20}, Y{230, 230, 20};
  // The colours are listed top left, top right, bottom left, bottom right. Orientation 6 asks for
  // a clockwise turn: stored {B, Y, R, G}, its bottom left R moves to the top left, and the viewer
  // sees {R, B, G, Y}.
  const struct {
    int orientation;
    std::array<Rgb, 4> stored;
  } orientations[] = {
      {1, {R, B, G, Y}}, {2, {B, R, Y, G}}, {3, {Y, G, B, R}}, {4, {G, Y, R, B}},
      {5, {R, G, B, Y}}, {6, {B, Y, R, G}}, {7, {Y, B, G, R}}, {8, {G, R, Y, B}},
  };
  const struct {
    QuarterTurn turn;
    std::array<Rgb, 4> seen;
  } turns[] = {{QuarterTurn::Clockwise, {G, R, Y, B}}, {QuarterTurn::Anticlockwise, {B, Y, R, G}}};
  for (const auto [width, height] : {std::pair{64, 32}, std::pair{60, 30}})  // whole blocks, then partial ones
    for (const auto& o : orientations)
      for (const auto& t : turns) {
        // Orientations 5 to 8 exchange the sides, so the stored picture is made with them
        // exchanged. Seen as 64 x 32, orientation 6 is stored as 32 x 64, and the operator's turn
        // gives 32 x 64 again.
        const bool sideways = o.orientation >= 5;
        const std::string stored = WithExifOrientation(
            MakeQuadrantJpeg(sideways ? height : width, sideways ? width : height, o.stored), o.orientation, true);
        const RotatedJpeg rotated = RotateJpeg(stored, t.turn);
        const JpegSize size = ReadJpegSize(rotated.bytes);
        const std::string where = "orientation " + std::to_string(o.orientation) + " width " + std::to_string(width) +
                                  (t.turn == QuarterTurn::Clockwise ? " clockwise" : " anticlockwise");
        EXPECT_EQ(ExifOrientation(rotated.bytes), 1) << where;
        ASSERT_EQ(size.width, height) << where;
        ASSERT_EQ(size.height, width) << where;
        // The centres of the four quadrants, where blurring at the colour borders does not reach:
        // 8 and 24 across, 16 and 48 down for 32 x 64.
        const int left = size.width / 4, right = size.width * 3 / 4, top = size.height / 4,
                  bottom = size.height * 3 / 4;
        EXPECT_TRUE(Near(PixelAt(rotated.bytes, left, top), t.seen[0])) << where;
        EXPECT_TRUE(Near(PixelAt(rotated.bytes, right, top), t.seen[1])) << where;
        EXPECT_TRUE(Near(PixelAt(rotated.bytes, left, bottom), t.seen[2])) << where;
        EXPECT_TRUE(Near(PixelAt(rotated.bytes, right, bottom), t.seen[3])) << where;
      }
}

TEST(JpegToolsTest, TurnedPicturesSayTheyAreStoredUpright) {
  // Both byte orders, because the reset writes the two bytes of the value in the order the tag
  // uses.
  for (bool little : {true, false})
    for (int width : {64, 30}) {  // lossless, then encoded again
      // Orientation 6 and a clockwise turn add up to a half turn, so the sides stay as stored and
      // the width alone decides the path.
      const std::string tagged = WithExifOrientation(MakeJpeg(width, width == 64 ? 32 : 20), 6, little);
      ASSERT_EQ(ExifOrientation(tagged), 6);
      const RotatedJpeg rotated = RotateJpeg(tagged, QuarterTurn::Clockwise);
      EXPECT_EQ(rotated.lossless, width == 64);
      EXPECT_EQ(ExifOrientation(rotated.bytes), 1) << "little " << little << " width " << width;
    }
  std::string untagged = MakeJpeg(16, 16);
  // Without a tag there is nothing to set, and the function says so.
  EXPECT_FALSE(ResetExifOrientation(untagged));
}

TEST(JpegToolsTest, ThumbnailsFitTheSideAndKeepTheShapeAViewerShows) {
  const struct {
    // Orientations 6 and 8 show 640 x 480 standing, so the thumbnail is 120 x 160, while 3 is a
    // half turn and keeps it lying. 100 x 50 already fits within 160 and is not enlarged.
    int width, height, orientation, thumb_width, thumb_height;
  } cases[] = {{1600, 1200, 1, 160, 120}, {1200, 1600, 1, 120, 160}, {100, 50, 1, 100, 50},
               {640, 480, 8, 120, 160},   {640, 480, 6, 120, 160},   {640, 480, 3, 160, 120}};
  for (const auto& c : cases) {
    const std::string jpeg = WithExifOrientation(MakeJpeg(c.width, c.height), c.orientation, false);
    const JpegSize size = ReadJpegSize(JpegThumbnail(jpeg, 160));
    EXPECT_EQ(size.width, c.thumb_width) << c.width;
    EXPECT_EQ(size.height, c.thumb_height) << c.width;
  }
}

TEST(JpegToolsTest, WhatIsNotAJpegIsRefused) {
  EXPECT_THROW(JpegThumbnail("<html>", 160), JpegError);
  // With no tag the orientation reads as 1, so it is the header read before the lossless attempt
  // that throws.
  EXPECT_THROW(RotateJpeg("FWS", QuarterTurn::Clockwise), JpegError);
}

}  // namespace
}  // namespace zeb
