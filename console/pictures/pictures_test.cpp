/*
 * Exercises picture intake end to end on real files, with a test console and a screen that records
 * what it is told. Pictures arrive through the drop folder or an upload, the watch moves them into
 * the library when the loop advances, and selecting, turning, deleting and thumbnails are then
 * checked against the files on disk and the screen's fields. Decoding runs on the picture worker
 * and its callbacks come back through the loop, so results are read after the pending jobs have
 * drained. Checks made before draining are there to observe a turn still in progress.
 */
#include "console/pictures/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"
#include "console/pictures/testing/recording_picture_screen.h"
#include "console/pictures/testing/test_jpegs.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::MakeJpeg;
using testing::RecordingPictureScreen;
using testing::PutFile;
using testing::TestConsole;

// Members are destroyed in reverse order of declaration, so pictures goes before the screen and
// console it refers to. The constructor body creates both folders before the first tick, so the
// watch finds them.
class PicturesTest : public ::testing::Test {
 protected:
  PicturesTest() : pictures(console.ctx(), screen) {
    fs::create_directories(console.home().bluetooth_received());
    fs::create_directories(pictures.library.folder());
    pictures.watch.timer().start();
    Tick();
  }
  // Advances exactly one watch interval and then drains the worker, so the jobs that tick queued
  // have finished when it returns.
  void Tick() {
    console.loop().advance(DropFolderWatch::kInterval);
    WaitForWorker();
  }
  // The assertion returns from this helper alone: a failure is recorded, but the caller carries
  // on.
  void WaitForWorker() { ASSERT_TRUE(console.loop().run_until([&] { return pictures.jobs.pending() == 0; })); }
  struct Turned {
    std::exception_ptr failure;
    bool lossless = false;
  };
  // The callback writes to a local by reference, so draining must come before the return. The busy
  // flag has to be up as soon as the call returns and down once the jobs are done.
  Turned Rotate(QuarterTurn turn) {
    Turned turned;
    pictures.RotateSelected(turn, [&](std::exception_ptr failure, bool lossless) { turned = {failure, lossless}; });
    EXPECT_TRUE(pictures.rotating());
    WaitForWorker();
    EXPECT_FALSE(pictures.rotating());
    return turned;
  }
  // Turns the callback into a plain result: a failure is rethrown into the test, and nullopt means
  // the picture is gone. Both locals are captured by reference, so the wait cannot be moved or
  // dropped.
  std::optional<fs::path> ThumbnailOf(const std::string& name) {
    std::optional<fs::path> made;
    std::exception_ptr failed;
    pictures.Thumbnail(name, [&](std::exception_ptr failure, const std::optional<fs::path>& file) {
      failed = failure;
      made = file;
    });
    WaitForWorker();
    if (failed) std::rethrow_exception(failed);
    return made;
  }
  // Drops a picture and lets the watch take it; returns its library name.
  std::string Receive(const std::string& file) {
    // Relies on one tick being enough to import the file and on the newest arrival standing last
    // in the session list.
    PutFile(console.home().bluetooth_received() / file, jpeg);
    Tick();
    return pictures.library.session_pictures().back();
  }

  TestConsole console;
  RecordingPictureScreen screen;
  Pictures pictures;
  // Wider than high, so a quarter turn shows in the size. Both sides are multiples of 16, the
  // 4:2:0 block size, so a lossless turn has no partial blocks at the edges.
  const std::string jpeg = MakeJpeg(64, 32);
};

TEST_F(PicturesTest, AReceivedPictureRaisesTheFlagsAndAsksWhenTheOptionIsOn) {
  console.settings().setup.ShowPicMsg = true;
  const std::string name = Receive("a.jpg");
  EXPECT_TRUE(pictures.new_photo_icon());
  EXPECT_TRUE(console.ctx().ui.attention());
  EXPECT_TRUE(fs::exists(pictures.thumbnails.folder() / (name + ".jpg")));  // made on arrival
  ASSERT_EQ(pictures.questions().size(), 1u);
  EXPECT_EQ(pictures.questions()[0].name, name);

  // Answering with view set must put the same file in the preview and in both screen fields.
  ASSERT_TRUE(pictures.AnswerNewPicture(pictures.questions()[0].id, true));
  const std::string file = (pictures.library.folder() / name).string();
  EXPECT_EQ(pictures.display.preview_file(), file);
  EXPECT_EQ(screen.files.PictureMessageFile, file);
  EXPECT_EQ(screen.files.CombiImageFile, file);
  EXPECT_TRUE(pictures.questions().empty());
  // Ids start at 1 and the only question has been answered, so this id is no longer known.
  EXPECT_FALSE(pictures.AnswerNewPicture(1, true));

  pictures.PanelOpened();
  EXPECT_FALSE(pictures.new_photo_icon());
}

TEST_F(PicturesTest, WithTheOptionOffNothingIsAsked) {
  console.settings().setup.ShowPicMsg = false;
  Receive("a.jpg");
  EXPECT_TRUE(pictures.questions().empty());
  EXPECT_TRUE(pictures.new_photo_icon());
  EXPECT_EQ(pictures.library.List(PictureView::ReceivedThisSession).size(), 1u);
}

TEST_F(PicturesTest, DeletingRemovesAPictureFromEveryList) {
  const std::string first = Receive("a.jpg");
  const std::string second = Receive("b.jpg");
  // Written straight into the library, so it never passes through the watch.
  PutFile(pictures.library.folder() / "movie.swf", "FWS");
  ASSERT_TRUE(pictures.SelectPicture(first));
  EXPECT_TRUE(pictures.DeleteSelected(first));
  for (PictureView view : {PictureView::All, PictureView::ReceivedThisSession, PictureView::ReceivedNotDisplayed}) {
    const std::vector<std::string> listed = pictures.library.List(view);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), first), 0);
    // The second picture was never previewed, so it must stay in all three views, the
    // not-displayed one included.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), second), 1);
  }
  EXPECT_EQ(pictures.display.preview_file(), "");
  EXPECT_EQ(pictures.library.FolderListing(), (std::vector<std::string>{second, "movie.swf"}));

  EXPECT_FALSE(fs::exists(pictures.thumbnails.folder() / (first + ".jpg")));
  EXPECT_TRUE(fs::exists(pictures.thumbnails.folder() / (second + ".jpg")));

  // The second picture and the movie are left, so the count covers files that are not JPEGs too.
  EXPECT_EQ(pictures.DeleteAll(), 2);
  EXPECT_TRUE(fs::is_empty(pictures.thumbnails.folder()));
  EXPECT_TRUE(pictures.library.FolderListing().empty());
  EXPECT_TRUE(pictures.library.session_pictures().empty());
}

TEST_F(PicturesTest, AVanishedEntryIsNotPreviewed) {
  // A well-formed name without a file gives false; names with a separator, a tab or an unsupported
  // ending throw instead.
  EXPECT_FALSE(pictures.SelectPicture("gone.jpg"));
  EXPECT_EQ(pictures.display.preview_file(), "");
  for (const char* bad : {"../zebconf.ini", "a/b.jpg", "..", "x.txt", "a\tb.jpg"})
    EXPECT_THROW(pictures.SelectPicture(bad), std::invalid_argument) << bad;
}

TEST_F(PicturesTest, RotationReplacesTheSelectedPicture) {
  const std::string name = Receive("a.jpg");
  ASSERT_TRUE(pictures.SelectPicture(name));
  const Turned turned = Rotate(QuarterTurn::Clockwise);
  EXPECT_FALSE(turned.failure);
  EXPECT_TRUE(turned.lossless);
  // The 64 x 32 picture must now read 32 x 64.
  const JpegSize size = ReadJpegSize(*ReadFileIfExists(pictures.library.folder() / name));
  EXPECT_EQ(size.width, 32);
  EXPECT_EQ(size.height, 64);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(pictures.library.folder()), fs::directory_iterator()), 1);

  PutFile(pictures.library.folder() / "movie.swf", "FWS");
  ASSERT_TRUE(pictures.SelectPicture("movie.swf"));
  // Thrown by the call itself, before any job exists, so the empty callback is never invoked.
  EXPECT_THROW(pictures.RotateSelected(QuarterTurn::Clockwise, {}), std::invalid_argument);
  // Both names look like pictures, so selecting and starting the turn succeed and the error
  // arrives through the callback. The second is a small file whose header merely claims 20001 x
  // 20001.
  const struct {
    std::string name, bytes;
  } undecodable[] = {{"fake.jpg", "not a picture"}, {"huge.jpg", testing::WithClaimedSize(jpeg, 20001, 20001)}};
  for (const auto& c : undecodable) {
    PutFile(pictures.library.folder() / c.name, c.bytes);
    ASSERT_TRUE(pictures.SelectPicture(c.name));
    const Turned failed = Rotate(QuarterTurn::Clockwise);
    ASSERT_TRUE(failed.failure) << c.name;
    EXPECT_THROW(std::rethrow_exception(failed.failure), JpegError) << c.name;
    // A failed turn must leave the picture's bytes as they were.
    EXPECT_EQ(*ReadFileIfExists(pictures.library.folder() / c.name), c.bytes);
  }
}

// The loop hands the turn to the worker and goes on answering meanwhile; a
// second turn waits for the first, and a picture replaced meanwhile is not
// overwritten with the turn of the old one.
TEST_F(PicturesTest, TurnsRunOnTheWorkerOneAtATime) {
  const std::string name = Receive("a.jpg");
  ASSERT_TRUE(pictures.SelectPicture(name));
  bool done = false;
  // Not drained here: completion is delivered on the loop, so this turn still counts as running
  // when the second one is tried.
  pictures.RotateSelected(QuarterTurn::Clockwise, [&](std::exception_ptr failure, bool) {
    done = true;
    EXPECT_TRUE(failure);
  });
  EXPECT_THROW(pictures.RotateSelected(QuarterTurn::Clockwise, {}), PicturesBusy);
  // 16 x 48 matches neither the original 64 x 32 nor its turned 32 x 64.
  const std::string replacement = MakeJpeg(16, 48);
  PutFile(pictures.library.folder() / name, replacement);
  // Moves the time forward so the replacement differs from the original even where the file
  // system's clock is coarse.
  fs::last_write_time(pictures.library.folder() / name, fs::file_time_type::clock::now() + std::chrono::seconds(5));
  WaitForWorker();
  EXPECT_TRUE(done);
  EXPECT_EQ(*ReadFileIfExists(pictures.library.folder() / name), replacement);
  EXPECT_EQ(pictures.library.FolderListing(), std::vector<std::string>{name});  // no turned copy left
}

TEST_F(PicturesTest, UploadsGoWhereTheirContentSays) {
  console.settings().setup.ShowPicMsg = true;
  const UploadResult picture = pictures.Upload("C:\\Users\\me\\IMG 1.JPG", jpeg);
  EXPECT_EQ(picture.place, UploadResult::Place::DropFolder);
  EXPECT_EQ(picture.name, "IMG 1.JPG");
  EXPECT_EQ(pictures.Upload("camera.png", jpeg).name, "camera.png.jpg");  // a JPEG whatever its name
  // No tick has run yet, so the first IMG 1.JPG still sits in the drop folder and this one is
  // numbered before its extension.
  EXPECT_EQ(pictures.Upload("IMG 1.JPG", jpeg).name, "IMG 1 (2).JPG");
  Tick();
  Tick();
  // ".JPG" and ".jpg" names differ; the two ".JPG" files share a second and go a tick apart.
  EXPECT_EQ(pictures.library.session_pictures().size(), 3u);

  EXPECT_TRUE(pictures.questions().empty()) << "the operator's own uploads ask nothing";
  EXPECT_FALSE(pictures.new_photo_icon());

  const UploadResult show = pictures.Upload("titles.bt", "[Show]\r\nName=Titles\r\n");
  EXPECT_EQ(show.place, UploadResult::Place::Library);
  EXPECT_TRUE(pictures.library.Exists("titles.bt"));

  const UploadResult movie = pictures.Upload("intro.swf", "CWS\x09rest");
  EXPECT_EQ(movie.place, UploadResult::Place::Library);
  EXPECT_TRUE(pictures.library.Exists("intro.swf"));
  // A name taken in the library is refused, not numbered as in the drop folder.
  EXPECT_THROW(pictures.Upload("intro.swf", "FWS"), Refusal);

  // Name and content must both fit: markup, a movie signature under .jpg, a JPEG cut in half and
  // one claiming too large a size are all refused.
  for (const auto& [name, bytes] :
       std::vector<std::pair<std::string, std::string>>{{"page.jpg", "<html><script>alert(1)</script>"},
                                                        {"draw.svg", "<svg onload=alert(1)>"},
                                                        {"movie.jpg", "FWS"},
                                                        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2)},
                                                        {"huge.jpg", testing::WithClaimedSize(jpeg, 20001, 20001)},
                                                        {"../../zebconf.ini", "x"}})
    EXPECT_THROW(pictures.Upload(name, bytes), Refusal) << name;
  EXPECT_FALSE(fs::exists(console.home().conf() / "zebconf.ini.jpg"));
}

TEST_F(PicturesTest, ThumbnailsLiveBesideTheLibraryAndFollowTheirPicture) {
  const std::string name = Receive("a.jpg");
  const fs::path picture = pictures.library.folder() / name;
  const auto thumbnail = ThumbnailOf(name);
  ASSERT_TRUE(thumbnail);
  EXPECT_NE(thumbnail->parent_path(), pictures.library.folder());
  EXPECT_EQ(pictures.library.FolderListing(), std::vector<std::string>{name});
  // The picture is narrower than kThumbnailSide (160) and must not be enlarged, so it keeps its 64
  // pixels.
  EXPECT_EQ(ReadJpegSize(*ReadFileIfExists(*thumbnail)).width, 64);

  ASSERT_TRUE(pictures.SelectPicture(name));
  Rotate(QuarterTurn::Clockwise);
  // A thumbnail is current only while its time equals the picture's, so five seconds are added to
  // be sure the turned file no longer matches the old one.
  fs::last_write_time(picture, fs::last_write_time(picture) + std::chrono::seconds(5));
  EXPECT_EQ(ReadJpegSize(*ReadFileIfExists(*ThumbnailOf(name))).width, 32);
  EXPECT_FALSE(ThumbnailOf("gone.jpg"));
}

}  // namespace
}  // namespace zeb
