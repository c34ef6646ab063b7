/*
 * Checks the file and text helpers of the video code without a console: placement files, overlay
 * text and colours, and snapshots. Tests that touch the disk work in a TempFolder of their own,
 * while the rest compare returned values. Together they pin formats that other code reads back,
 * such as the key order of a placement file and the colour notation of the settings file.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"
#include "common/files/media_kind.h"
#include "console/video/overlay_text.h"
#include "console/video/snapshot_file.h"
#include "console/video/video_placement.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(VideoPlacementTest, FileSitsBesideTheTemplateNamedUpToTheFirstDot) {
  const DataHome home("/zeb");
  EXPECT_EQ(PlacementFileFor(home, "800x600\\Blue Whirl\\6 MSG.htm"),
            home.templates() / "800x600" / "Blue Whirl" / "6 MSG.ini");
  // The file name is cut at its first dot, not its last, so ".v2" goes as well.
  EXPECT_EQ(PlacementFileFor(home, "Chat.v2.htm"), home.templates() / "Chat.ini");
  // A dot in a folder's name does not cut the path there.
  EXPECT_EQ(PlacementFileFor(home, "v1.2\\Blue.htm"), home.templates() / "v1.2" / "Blue.ini");
  // A path that climbs out of the templates folder gives no file, and neither does an empty one.
  EXPECT_EQ(PlacementFileFor(home, "..\\outside.htm"), std::nullopt);
  EXPECT_EQ(PlacementFileFor(home, ""), std::nullopt);
}

TEST(VideoPlacementTest, MissingKeysKeepThePreviousValues) {
  TempFolder folder;
  const fs::path file = folder.path() / "1 MSG.ini";
  // Height and Width are left out on purpose: 360 and 640 below must survive from the struct
  // passed in.
  std::ofstream(file) << "[Position]\r\nLeft=120\r\nTop=80\r\n";
  VideoPlacement placement{.left = 1, .top = 2, .height = 360, .width = 640};
  ASSERT_TRUE(ReadPlacement(file, placement));
  EXPECT_EQ(placement, (VideoPlacement{.left = 120, .top = 80, .height = 360, .width = 640}));
  EXPECT_FALSE(ReadPlacement(folder.path() / "none.ini", placement));
}

TEST(VideoPlacementTest, WritesTopLeftHeightWidthInThatOrder) {
  TempFolder folder;
  const fs::path file = folder.path() / "6 MSG.ini";
  WritePlacement(file, {.left = 10, .top = 20, .height = 30, .width = 40});
  EXPECT_EQ(ReadFileIfExists(file), "[Position]\r\nTop=20\r\nLeft=10\r\nHeight=30\r\nWidth=40\r\n");
}

TEST(OverlayTextTest, NewestFirstWithTheSenderWhenThereIsOne) {
  DisplayedMessages displayed;
  displayed.entry(1).User = "Ann";
  displayed.entry(1).Msg = "hello";
  displayed.entry(2).Msg = "no name";
  displayed.entry(3).User = "Bob";
  displayed.entry(3).Msg = "not shown";
  // A count of 2 stops before entry 3. Entry 2 has no user, so it gets no ": " prefix.
  EXPECT_EQ(OverlayText(displayed, 2), "Ann: hello\n\r\n\rno name\n\r\n\r");
  EXPECT_EQ(OverlayText(displayed, 0), "");
}

TEST(OverlayTextTest, WidthIsCutToTheVideo) {
  const struct {
    const char* text;
    int video_width;
    int width;
  } cases[] = {
      {"1000", 640, 640}, {"300", 640, 300}, {"abc", 640, 0}, {"-5", 640, 0}, {"", 640, 0}, {"12px", 640, 0},
      {"600", 0, 0},
  };
  // Text that is not a number and a negative number both give 0. A video width of 0 cuts even 600
  // to 0.
  for (const auto& c : cases) EXPECT_EQ(CutOverlayWidth(c.text, c.video_width), c.width) << c.text;
}

TEST(OverlayTextTest, FontSizesRunAsThePickerLists) {
  const std::vector<int>& sizes = OverlayFontSizes();
  // 15 sizes from 8 to 22, 7 from 24 to 38 and 21 even ones from 40 to 80, (80 - 40) / 2 + 1.
  ASSERT_EQ(sizes.size(), 15u + 7u + 21u);
  EXPECT_EQ(sizes.front(), 8);
  EXPECT_EQ(sizes[15], 24);
  EXPECT_EQ(sizes[21], 38);
  EXPECT_EQ(sizes[22], 40);
  EXPECT_EQ(sizes.back(), 80);
  EXPECT_EQ(OverlayFontSize(8), 16);  // the load default
  EXPECT_EQ(OverlayFontSize(99), 16);
}

TEST(OverlayTextTest, ColoursAsTheSettingsFileWritesThem) {
  const struct {
    const char* stored;
    // The number holds blue, green, red from high to low: $000080FF is blue 00, green 80, red FF,
    // hence #ff8000. Decimal 255 fills only the low byte, which is red.
    const char* css;
  } cases[] = {{"clWhite", "#ffffff"}, {"clBlack", "#000000"}, {"clRed", "#ff0000"}, {"$000080FF", "#ff8000"},
               {"255", "#ff0000"}};
  for (const auto& c : cases) EXPECT_EQ(ColourToCss(c.stored), c.css) << c.stored;
  EXPECT_EQ(CssToColour("#ffffff"), "clWhite");
  EXPECT_EQ(CssToColour("#ff8000"), "$000080FF");
  EXPECT_EQ(ColourToCss("pink"), std::nullopt);
  EXPECT_EQ(CssToColour("red"), std::nullopt);
}

TEST(SnapshotFileTest, SavedAsJpegInThePictureLibraryWithoutReplacingAnEarlierOne) {
  TempFolder folder;
  const DataHome home(folder.path());
  const std::string jpeg = "\xFF\xD8\xFF\xE0picture\xFF\xD9";
  // One fixed moment for both saves makes the names collide, which forces the " 2" suffix.
  const WallTime when = std::chrono::system_clock::from_time_t(1766298641);
  const fs::path first = SaveSnapshot(home, jpeg, when);
  const fs::path second = SaveSnapshot(home, jpeg, when);
  EXPECT_TRUE(fs::equivalent(first.parent_path(), home.picture_messages()));
  EXPECT_EQ(first.filename().string(), SnapshotFileName(when));
  EXPECT_EQ(second.filename().string(), SnapshotFileName(when).substr(0, SnapshotFileName(when).size() - 4) + " 2.jpg");
  EXPECT_EQ(ReadFileIfExists(first), jpeg);
  EXPECT_EQ(ReadFileIfExists(second), jpeg);
}

TEST(SnapshotFileTest, NameIsDayDateAndTimeThenJpg) {
  const std::string name = SnapshotFileName(std::chrono::system_clock::now());
  // "Mon-21-Dec-26-06-30-41.jpg"
  ASSERT_EQ(name.size(), 26u) << name;
  EXPECT_EQ(name.substr(22), ".jpg");
  // With the clock's current time only the shape can be checked: three letters, then a dash at 3,
  // and so on up to the seconds at 20 and 21.
  for (std::size_t dash : {3u, 6u, 10u, 13u, 16u, 19u}) EXPECT_EQ(name[dash], '-') << name;
}

// A JPEG begins with FF D8 and ends with FF D9; the third case has the start marker but lacks the
// end one.
TEST(SnapshotFileTest, OnlyAWholeJpegPasses) {
  EXPECT_TRUE(LooksLikeWholeJpeg("\xFF\xD8\xFF\xD9"));
  EXPECT_FALSE(LooksLikeWholeJpeg("BM bitmap"));
  EXPECT_FALSE(LooksLikeWholeJpeg("\xFF\xD8 cut short"));
  EXPECT_FALSE(LooksLikeWholeJpeg(""));
}

}  // namespace
}  // namespace zeb
