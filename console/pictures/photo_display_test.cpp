/*
 * Runs PhotoDisplay against a temporary data folder, a test console whose rotation and output
 * record what they are asked, and a recording picture screen. Most tests preview a library file,
 * call DisplayImage and then look at three places: the timed screens, the file fields and the
 * render count. The slideshow tests move the loop's clock forward by hand, so ticks come without
 * real waiting.
 */
#include "console/pictures/photo_display.h"

#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"
#include "console/pictures/testing/recording_picture_screen.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::RecordingPictureScreen;
using testing::PutFile;
using testing::TestConsole;

// Spelled with "\" as in the ini file below, because the setting must keep that spelling while the
// file is looked up with "/".
constexpr const char* kPhotoTemplate = "800x600\\Blue Circles\\photo-split.htm";

// Declaration order matters here: display holds references to the console's context, library and
// screen, so it is built last and destroyed first. Templates.ini offers one template that exists
// and one, "Gone", whose file is never created.
class PhotoDisplayTest : public ::testing::Test {
 protected:
  PhotoDisplayTest()
      : console([](const DataHome& home) {
          PutFile(home.templates() / "800x600" / "Blue Circles" / "photo-split.htm", "<html></html>");
          PutFile(home.templates_ini(),
              "[Photo Split]\r\nfile=800x600\\Blue Circles\\photo-split.htm\r\ntype=photos\r\n"
              "[Gone]\r\nfile=nowhere.htm\r\ntype=photos\r\n");
          // The content is a mere "x": this class and the library judge these files by extension
          // and existence, never by their bytes.
          for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "movie.swf", "show.bt"})
            PutFile(home.picture_messages() / name, "x");
        }),
        library(console.home()),
        display(console.ctx(), library, screen) {
    // Set after display is built, which works because PhotoDisplay looks these pointers up at each
    // call.
    console.ctx().with.rotation = &console.rotation;
    console.ctx().with.output = &console.output;
    console.settings().style.PhotoTemplate = kPhotoTemplate;
    console.settings().style.MessageTemplate = "messages.htm";
  }

  std::string Path(const std::string& name) const { return (library.folder() / name).string(); }

  TestConsole console;
  PictureLibrary library;
  RecordingPictureScreen screen;
  PhotoDisplay display;
};

TEST_F(PhotoDisplayTest, DisplayImageChecksInOrder) {
  const struct {
    bool photo_template, preview, display_time;
    std::string_view message;
  } cases[] = {
      {false, false, false, kNoPhotoTemplate},
      {true, false, false, kNoPreviewFile},
      {true, true, false, kNoDisplayTime},
  };
  // The rows build on each other: the preview set in the second is still there in the third, so
  // their order must stay.
  for (const auto& c : cases) {
    console.settings().style.PhotoTemplate = c.photo_template ? kPhotoTemplate : "";
    if (c.preview) display.PreviewPicture(Path("a.jpg"));
    display.set_display_time(c.display_time ? std::optional<int>(0) : std::nullopt);
    EXPECT_EQ(display.DisplayImage(""), c.message);
  }
  // A refusal must leave no trace: no timed screen and no display in progress.
  EXPECT_TRUE(console.rotation.timed_screens.empty());
  EXPECT_FALSE(display.picture_showing());
}

TEST_F(PhotoDisplayTest, APictureIsATimedScreenOfThePhotoTemplate) {
  // Puts the picture on the "not displayed" list, so that its removal by DisplayImage can be seen
  // below.
  library.Received("a.jpg");
  display.PreviewPicture(Path("a.jpg"));
  display.set_display_time(1);  // "15 (Secs)"
  ASSERT_EQ(display.DisplayImage("Happy 30th Sam"), std::nullopt);
  ASSERT_EQ(console.rotation.timed_screens.size(), 1u);
  EXPECT_EQ(console.rotation.timed_screens[0], std::make_pair(std::string(kPhotoTemplate), Millis{15000}));
  EXPECT_EQ(screen.caption, "Happy 30th Sam");
  EXPECT_EQ(screen.files.PictureFile, Path("a.jpg"));
  EXPECT_EQ(screen.files.PictureMessageFile, Path("a.jpg"));
  EXPECT_EQ(screen.files.CombiImageFile, Path("a.jpg"));
  EXPECT_EQ(screen.files.FlashFile, "");
  EXPECT_TRUE(display.picture_showing());
  // Displaying takes the name off this list only; the session list still has it.
  EXPECT_TRUE(library.undisplayed_pictures().empty());
  EXPECT_EQ(library.session_pictures(), std::vector<std::string>{"a.jpg"});
  display.OutputTick();
  EXPECT_FALSE(display.picture_showing());
}

TEST_F(PhotoDisplayTest, AFlashMovieFillsTheFlashFields) {
  display.PreviewPicture(Path("movie.swf"));
  // No display time is set here: a new PhotoDisplay starts at position 0, which passes the check.
  ASSERT_EQ(display.DisplayImage(""), std::nullopt);
  EXPECT_EQ(screen.files.FlashFile, Path("movie.swf"));
  EXPECT_EQ(screen.files.PictureMessageFile, Path("movie.swf"));
  EXPECT_EQ(screen.files.CombiImageFile, Path("movie.swf"));
  EXPECT_EQ(screen.files.PictureFile, "");
}

TEST_F(PhotoDisplayTest, AShowPlaysInBluffTitlerWithoutARender) {
  display.PreviewPicture(Path("show.bt"));
  ASSERT_EQ(display.DisplayImage(""), std::nullopt);
  EXPECT_EQ(screen.shows, std::vector<std::string>{Path("show.bt")});
  EXPECT_EQ(screen.files.CombiImageFile, Path("show.bt"));
  EXPECT_EQ(screen.files.PictureMessageFile, "");
  // A show bypasses both routes to the output, so neither a timed screen nor a render may appear.
  EXPECT_TRUE(console.rotation.timed_screens.empty());
  EXPECT_EQ(console.output.renders, 0);
  // The same preview is refused once no player runs, with the show's own message.
  screen.player = false;
  EXPECT_EQ(display.DisplayImage(""), kNoPlayerForShow);
}

TEST_F(PhotoDisplayTest, PermanentKeepsThePhotoTemplateAfterTheFirstRender) {
  display.PreviewPicture(Path("a.jpg"));
  display.set_display_time(kPermanentPosition);
  ASSERT_EQ(display.DisplayImage(""), std::nullopt);
  // The 1 ms screen alone would not last; the current template checked next is what keeps the
  // picture up.
  EXPECT_EQ(console.rotation.timed_screens.back().second, Millis{1});
  EXPECT_EQ(console.output.CurrentTemplate(), kPhotoTemplate);
  EXPECT_TRUE(display.permanent());
}

TEST_F(PhotoDisplayTest, CancelDisplayReturnsToTheMessagesAtOnce) {
  ASSERT_EQ(display.ChooseTemplate("Photo Split"), std::nullopt);
  display.set_display_time(kPermanentPosition);
  display.CancelDisplay();
  // The fixture sets a rotation, so cancelling goes through a 1 ms timed screen of the message
  // template, not through a direct render.
  EXPECT_EQ(console.rotation.timed_screens.back(), std::make_pair(std::string("messages.htm"), Millis{1}));
  EXPECT_EQ(display.display_time(), 0);
  EXPECT_EQ(display.template_choice(), "");
  EXPECT_EQ(display.photo_template(), kPhotoTemplate);  // only the picker is cleared
}

TEST_F(PhotoDisplayTest, TheTemplatePickerResolvesAndStoresTheFile) {
  // Cleared first, so that the value checked below can only come from the picker.
  console.settings().style.PhotoTemplate.clear();
  ASSERT_EQ(display.ChooseTemplate("Photo Split"), std::nullopt);
  EXPECT_EQ(display.photo_template(), kPhotoTemplate);
  EXPECT_EQ(console.ctx().zebconf.read_string("STYLE", "PhotoTemplate", ""), kPhotoTemplate);
  display.PreviewPicture(Path("a.jpg"));
  // "Gone" has an entry in Templates.ini but no file, so the setting is cleared and DisplayImage
  // refuses despite the preview.
  EXPECT_EQ(display.ChooseTemplate("Gone"), kPhotoTemplateNotFound);
  EXPECT_EQ(display.photo_template(), "");
  EXPECT_EQ(display.DisplayImage(""), kNoPhotoTemplate);
}

TEST_F(PhotoDisplayTest, AutoSlideshowShowsTheFirstLineThenCyclesFromTheSecond) {
  EXPECT_TRUE(display.AddToAutoSlideshow("a.jpg", std::nullopt));
  EXPECT_TRUE(display.AddToAutoSlideshow("c.jpg", 0));
  EXPECT_TRUE(display.AddToAutoSlideshow("b.jpg", 0));  // after the selected first line
  EXPECT_FALSE(display.AddToAutoSlideshow("gone.jpg", 0));
  ASSERT_EQ(display.auto_slideshow(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));

  ASSERT_EQ(display.SetAutoSlideshow(true, 0), std::nullopt);  // every 10 s
  EXPECT_EQ(screen.files.PictureFile, Path("a.jpg"));
  EXPECT_TRUE(display.permanent());
  std::vector<std::string> shown;
  // The first line is already up, so four ticks of 10 s give b, c, a, b, wrapping after the third
  // line.
  for (int tick = 0; tick < 4; ++tick) {
    console.loop().advance(Millis{10000});
    shown.push_back(fs::path(screen.files.PictureFile).filename().string());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"b.jpg", "c.jpg", "a.jpg", "b.jpg"}));
  // Only the ticks count: the first display went to the rotation, and each tick calls UpdateHTML
  // once.
  EXPECT_EQ(console.output.renders, 4);

  ASSERT_EQ(display.SetAutoSlideshow(false, 0), std::nullopt);
  // Long enough for three more ticks, had the timer kept running.
  console.loop().advance(Millis{30000});
  EXPECT_EQ(console.output.renders, 4);
}

TEST_F(PhotoDisplayTest, AOneLineAutoSlideshowShowsItsPictureAtEveryTick) {
  ASSERT_TRUE(display.AddToAutoSlideshow("b.jpg", std::nullopt));
  // Without an interval position the timer keeps the 1000 ms from its construction.
  ASSERT_EQ(display.SetAutoSlideshow(true, std::nullopt), std::nullopt);  // 1 s until one is chosen
  for (int tick = 1; tick <= 3; ++tick) {
    console.loop().advance(Millis{1000});
    EXPECT_EQ(console.output.renders, tick);
    EXPECT_EQ(screen.files.PictureFile, Path("b.jpg"));
  }
  // Emptied while running: the cycling stops.
  display.DeleteAutoSlideshowLine(0);
  // The first tick after the deletion finds the list empty and stops the timer, so the render
  // count stays at 3.
  console.loop().advance(Millis{5000});
  EXPECT_EQ(console.output.renders, 3);
  EXPECT_FALSE(display.auto_slideshow_timer().enabled());
}

}  // namespace
}  // namespace zeb
