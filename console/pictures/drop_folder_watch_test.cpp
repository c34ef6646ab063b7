/*
 * Drives a DropFolderWatch through a test console: a test writes files into the drop folder,
 * advances the loop's clock and then looks at the library, the drop folder and the error log. The
 * timer fires on that clock, so the tests wait in no real time. Whether a file is closed, still
 * open or was there before the watch looked decides which finishing rule applies, so the order of
 * writes and ticks matters in these tests. The names of moved pictures are collected by the
 * callback in the order of the moves.
 */
#include "console/pictures/drop_folder_watch.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"
#include "common/text/date_format.h"
#include "console/pictures/testing/test_jpegs.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::MakeJpeg;
using testing::PutFile;
using testing::TestConsole;

class DropFolderWatchTest : public ::testing::Test {
 protected:
  // The first tick runs while the drop folder exists and is empty, so that close notices arrive
  // for what a test writes later. Without it a first file would have to sit out kSettleTime.
  DropFolderWatchTest()
      : library(console.home()),
        watch(console.ctx(), library, [this](const std::string& name, const fs::path&) { moved.push_back(name); }) {
    fs::create_directories(drop());
    fs::create_directories(library.folder());
    watch.timer().start();
    Tick();  // the watch is looking from here on
  }

  fs::path drop() const { return console.home().bluetooth_received(); }
  // The stamp holds the clock's time to the second, so call this after the tick that moved the
  // picture and before the next one.
  std::string StampNow() { return FormatDateTime("ddd_dd_mmm_yyyy_hh_nn_ss", console.loop().wall_now()); }
  void Tick() { console.loop().advance(DropFolderWatch::kInterval); }
  std::vector<std::string> Library() const { return library.FolderListing(); }

  TestConsole console;
  PictureLibrary library;
  std::vector<std::string> moved;
  // Declared after console, library and moved: it refers to them, so it must be built last and
  // destroyed first.
  DropFolderWatch watch;
  const std::string jpeg = MakeJpeg(32, 32);
};

TEST_F(DropFolderWatchTest, AFinishedPictureMovesInUnderTheTimeOfItsMove) {
  PutFile(drop() / "IMG_0001.jpg", jpeg);
  Tick();
  const std::string name = StampNow() + ".jpg";
  EXPECT_EQ(Library(), std::vector<std::string>{name});
  EXPECT_EQ(*ReadFileIfExists(library.folder() / name), jpeg);
  EXPECT_FALSE(fs::exists(drop() / "IMG_0001.jpg"));
  EXPECT_EQ(moved, std::vector<std::string>{name});
  EXPECT_EQ(library.session_pictures(), std::vector<std::string>{name});
  EXPECT_EQ(library.undisplayed_pictures(), std::vector<std::string>{name});
}

// Both files are finished at the same tick and would get the same stamp. Names go in order, so
// a.jpg takes it and b.jpg follows 10 s later under a new one.
TEST_F(DropFolderWatchTest, TheSecondOfTwoPicturesInOneSecondWaitsForTheNextTick) {
  PutFile(drop() / "a.jpg", jpeg);
  PutFile(drop() / "b.jpg", jpeg);
  Tick();
  const std::string first = StampNow() + ".jpg";
  EXPECT_EQ(Library(), std::vector<std::string>{first});
  EXPECT_TRUE(fs::exists(drop() / "b.jpg"));
  Tick();
  const std::string second = StampNow() + ".jpg";
  EXPECT_NE(first, second);
  EXPECT_EQ(moved, (std::vector<std::string>{first, second}));
  EXPECT_FALSE(fs::exists(drop() / "b.jpg"));
}

TEST_F(DropFolderWatchTest, SubfoldersAreSearchedAndKept) {
  fs::create_directories(drop() / "phone" / "deeper");
  Tick();  // the new folders are watched from their first search
  PutFile(drop() / "phone" / "deeper" / "x.jpg", jpeg);
  Tick();
  EXPECT_EQ(Library(), std::vector<std::string>{StampNow() + ".jpg"});
  EXPECT_TRUE(fs::is_directory(drop() / "phone" / "deeper"));
}

// One file a tick: in a shared tick the search would list two.JPG before one.jpeg, and the
// expected order would be reversed.
TEST_F(DropFolderWatchTest, ExtensionsAreFoundInAnyCaseAndKept) {
  PutFile(drop() / "one.jpeg", jpeg);
  Tick();
  const std::string jpeg_name = StampNow() + ".jpeg";
  PutFile(drop() / "two.JPG", jpeg);
  Tick();
  const std::string upper_name = StampNow() + ".JPG";
  EXPECT_EQ(moved, (std::vector<std::string>{jpeg_name, upper_name}));
}

TEST_F(DropFolderWatchTest, AFileStillBeingWrittenWaitsUntilItsWriterIsDone) {
  std::ofstream writer(drop() / "slow.jpg", std::ios::binary);
  // The flush puts the bytes in the file while the writer keeps it open.
  writer << jpeg.substr(0, 100) << std::flush;
  Tick();
  EXPECT_TRUE(moved.empty());
  writer << jpeg.substr(100, 100) << std::flush;  // still growing at the next tick
  Tick();
  EXPECT_TRUE(moved.empty());
  writer << jpeg.substr(200) << std::flush;
  writer.close();
  Tick();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(*ReadFileIfExists(library.folder() / moved[0]), jpeg);
}

// A Bluetooth transfer that stalls keeps its file open: however long it
// pauses, the third already written stays where it is, and nothing is lost.
TEST_F(DropFolderWatchTest, AWriterThatPausesKeepsItsFileUntilItHasClosedIt) {
  std::ofstream writer(drop() / "paused.jpg", std::ios::binary);
  writer << jpeg.substr(0, jpeg.size() / 3) << std::flush;
  // Six ticks of 10 s are twice kSettleTime, so the pause outlasts the settling wait.
  for (int tick = 0; tick < 6; ++tick) Tick();  // a minute without a byte
  EXPECT_TRUE(moved.empty());
  EXPECT_TRUE(Library().empty());
  writer << jpeg.substr(jpeg.size() / 3) << std::flush;
  writer.close();
  Tick();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(*ReadFileIfExists(library.folder() / moved[0]), jpeg);
}

// Files copied in while the console was not running: no close is ever seen.
TEST_F(DropFolderWatchTest, WithoutACloseOnlyAWholeJpegUnchangedForHalfAMinuteMoves) {
  // Removing the folder ends the watch on it. Both files are written and closed before the next
  // search finds the new folder.
  fs::remove_all(drop());
  PutFile(drop() / "whole.jpg", jpeg);
  PutFile(drop() / "cut.jpg", jpeg.substr(0, jpeg.size() / 3));
  Tick();  // the drop folder is new to the watch: a first look only
  Tick();
  EXPECT_TRUE(moved.empty()) << "10 s unchanged is not enough";
  // The first look was at 0 s and the second at 10 s; these three reach 40 s, past the 30 s of
  // kSettleTime.
  for (int tick = 0; tick < 3; ++tick) Tick();
  EXPECT_EQ(moved.size(), 1u);
  // By now cut.jpg has been unchanged for 100 s. Without a close it is neither moved in nor put
  // aside.
  for (int tick = 0; tick < 6; ++tick) Tick();
  EXPECT_EQ(moved.size(), 1u);
  EXPECT_EQ(*ReadFileIfExists(drop() / "cut.jpg"), jpeg.substr(0, jpeg.size() / 3));
}

TEST_F(DropFolderWatchTest, APictureAboveAHundredMegapixelsIsMovedAsideAndLogged) {
  // The header claims 400,040,001 pixels, four times the limit.
  PutFile(drop() / "huge.jpg", testing::WithClaimedSize(jpeg, 20001, 20001));
  Tick();
  EXPECT_TRUE(moved.empty());
  EXPECT_TRUE(fs::exists(RejectedPicturesFolder(console.home()) / "huge.jpg"));
  const auto log = console.ErrorLogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("huge.jpg is refused: the picture is 20001 x 20001 pixels"), std::string::npos);
}

TEST_F(DropFolderWatchTest, WhatIsNotAWholeJpegIsMovedAsideAndLogged) {
  // The second case has the start and end markers in place, so it takes the header read to refuse
  // it.
  const std::string cases[][2] = {
      {"evil.jpg", "<html><script>alert(1)</script></html>"},
      {"disguised.jpg", "\xFF\xD8\xFF<html><script>alert(1)</script></html>\xFF\xD9"},
      {"cut.jpg", jpeg.substr(0, jpeg.size() / 2)},  // closed by its writer, yet short
  };
  for (const auto& [name, bytes] : cases) {
    PutFile(drop() / name, bytes);
    Tick();
    EXPECT_TRUE(moved.empty()) << name;
    EXPECT_FALSE(fs::exists(drop() / name)) << name;
    EXPECT_TRUE(fs::exists(RejectedPicturesFolder(console.home()) / name)) << name;
    const auto log = console.ErrorLogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("ProcessReceivedPictures - " + name + " is not a JPEG picture"), std::string::npos);
  }
  EXPECT_TRUE(Library().empty());
}

TEST_F(DropFolderWatchTest, OtherFilesStayWhereTheyAre) {
  PutFile(drop() / "notes.txt", "hello");
  PutFile(drop() / "movie.swf", "FWS");
  Tick();
  Tick();
  EXPECT_TRUE(moved.empty());
  EXPECT_TRUE(fs::exists(drop() / "notes.txt"));
  EXPECT_TRUE(fs::exists(drop() / "movie.swf"));
}

}  // namespace
}  // namespace zeb
