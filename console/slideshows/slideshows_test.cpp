/*
 * Drives the slideshow creator, player and scheduler together on a scratch data home with a
 * virtual clock. Slideshows are saved through the creator, while weekly plans are written straight
 * into the weekday files, so the scheduler meets them when it loads a day. A test then calls the
 * player or scheduler and advances the loop. It reads the outcome from two recorders: the
 * console's output, which lists the template current at each render, and the screen, which lists
 * the slides and shows handed to it.
 */
#include "console/slideshows/slideshows.h"

#include <gtest/gtest.h>

#include "common/files/file_io.h"
#include "common/ini/ini_file.h"
#include "console/slideshows/slideshow_names.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Keeps the bare file name of what it is given, so expectations don't depend on where the scratch
// folder lies. A test sets picture to choose what the player learns about the picture screen.
struct RecordingScreen final : SlideScreen {
  void ShowSlideFile(const std::string& file) override { slides.push_back(fs::path(file).filename().string()); }
  void PlayShowFile(const std::string& file) override { shows.push_back(fs::path(file).filename().string()); }
  PictureScreenState PictureState() const override { return picture; }
  std::vector<std::string> slides, shows;
  PictureScreenState picture;
};

class SlideshowsTest : public ::testing::Test {
 protected:
  // s_ is already built when this body runs, so the template names and folders set here count only
  // because they are looked up later. The three screens get different file names, which lets a
  // rendered name tell which of them was shown.
  SlideshowsTest() {
    IniFile(console_.home().templates_ini()).write("Photo Show", "file", "photoshow.html");
    console_.settings().style.MessageTemplate = "message.html";
    console_.settings().style.PhotoTemplate = "photo.html";
    // Start-up makes the folders.
    for (const auto& folder : {console_.home().slideshow_images(), console_.home().slideshows(),
                               console_.home().slideshow_schedules()})
      fs::create_directories(folder);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "show.bt"}) Library(name);
  }

  // Writes into the library folder directly, past the checks of AddToLibrary, so show.bt can be
  // put there with the same picture bytes as the others.
  void Library(const std::string& name) {
    ReplaceFileAtomically(console_.home().slideshow_images() / name, "\xFF\xD8\xFF\xE0 picture");
  }

  // display and interval are positions in a list of times, not seconds: position 0 is 5 s. The
  // interval may equal the display time but not be shorter, so 0, 0 and 1, 3 are accepted and 3, 2
  // is refused.
  void Save(const std::string& name, std::vector<std::string> slides, int display = 0, int interval = 0,
            bool complete = false) {
    s_.creator.Save({.name = name,
                     .template_name = "Photo Show",
                     .display = display,
                     .interval = interval,
                     .complete_bluff_show = complete,
                     .slides = std::move(slides)});
  }

  // Goes around the scheduler, so nothing checks that the named slideshow exists and a plan
  // already in memory doesn't change. Call it before the weekday is loaded.
  void Plan(const std::string& weekday, int hour, const std::string& name) {
    IniFile(s_.scheduler.schedule().FileOf(weekday)).write("Schedule", "Hour" + std::to_string(hour), name);
  }

  // Gives the refusal's text, or an empty string when the action went through; another kind of
  // exception passes on and fails the test. The catch needs the zeb:: prefix because this method
  // hides the class of the same name.
  std::string Refusal(const std::function<void()>& action) {
    try {
      action();
    } catch (const zeb::Refusal& refusal) {
      return refusal.what();
    }
    return "";
  }

  // Counts from the start of the night, not from the current time, so it is right only while the
  // clock hasn't been moved. For 23:59 it advances 2 * 60 + 59 - 5 = 174 minutes.
  void AdvanceTo(int hour, int minute) {
    // The virtual night starts on Friday at 21:05.
    console_.loop().advance(std::chrono::minutes((hour - 21) * 60 + minute - 5));
  }

  // s_ comes last because it is built from the two members above it; destruction runs in reverse,
  // so it also ends before them.
  testing::TestConsole console_;
  RecordingScreen screen_;
  Slideshows s_{console_.ctx(), screen_};
};

TEST(SlideShowNamesTest, NamesThatCannotBeFileNamesAreRefused) {
  // Covers parent folders, both slashes, control characters, characters Windows reserves, a dot at
  // the end, a space at the start, and device names, which stay reserved when an extension
  // follows.
  for (const char* name : {"../Conf/zebconf", "a/b", "a\\b", "x..y", "line\nbreak", "tab\there", "what?", "a:b",
                           "trailing.", " leading", "CON", "lpt1.x"})
    EXPECT_TRUE(SlideShowNameProblem(name).has_value()) << name;
  EXPECT_EQ(SlideShowNameProblem(""), std::string(kNoPlaylistName));
  // A single dot inside the name, blanks between words and letters outside ASCII are all allowed.
  for (const char* name : {"Friday night", "Fri.late", "Ünï 2"}) EXPECT_FALSE(SlideShowNameProblem(name)) << name;
}

TEST_F(SlideshowsTest, ANameWithADotIsListedWhole_AndOpensAgain) {
  // Cutting the name at its first dot, or taking ".late" for an extension, would list this one as
  // "Fri" and then fail to open it.
  Save("Fri.late", {"a.jpg", "b.jpg"}, 1, 3);
  EXPECT_EQ(s_.files.ListSlideShows(), std::vector<std::string>{"Fri.late"});
  s_.creator.Open("Fri.late");
  EXPECT_EQ(s_.creator.editor().slides, (std::vector<std::string>{"a.jpg", "b.jpg"}));
  EXPECT_EQ(s_.creator.editor().display, 1);
  EXPECT_EQ(s_.creator.editor().interval, 3);
  EXPECT_EQ(s_.creator.default_name(), "Fri.late");
}

TEST_F(SlideshowsTest, SaveRefusesWhatCannotBeStored) {
  EXPECT_EQ(Refusal([&] { Save("x", {"a.jpg"}, 3, 2); }), kIntervalRule);
  // Leaves out the template, while the name and times are acceptable, so the template is what the
  // refusal is about.
  EXPECT_EQ(Refusal([&] { s_.creator.Save({.name = "x", .display = 0, .interval = 0}); }), kSelectTemplate);
  EXPECT_EQ(Refusal([&] { Save("", {}); }), kNoPlaylistName);
  EXPECT_NE(Refusal([&] { Save("../../escape", {}); }), "");
  // Slide names are checked as well as the slideshow's own name, since they too become paths.
  EXPECT_NE(Refusal([&] { Save("x", {"../zebconf.ini"}); }), "");
  // A refused save must leave nothing behind, not even an empty slideshow.
  EXPECT_TRUE(s_.files.ListSlideShows().empty());
  EXPECT_FALSE(fs::exists(console_.home().conf() / "escape.ini"));
}

TEST_F(SlideshowsTest, MissingImagesAreSkippedAtLoad_InTheOrderOfTheLines) {
  ReplaceFileAtomically(s_.files.FileOf("Night"),
                        "[SETTINGS]\r\nTemplate=Photo Show\r\n[IMAGES]\r\n2=c.jpg\r\n0=gone.jpg\r\n1=a.jpg\r\n"
                        "1=b.jpg\r\n2=c.jpg\r\n");  // keys repeated by a hand edit: every line is a slide
  // Slides follow the lines, not the key numbers: c, gone, a, b, c. With gone.jpg skipped, four
  // slides remain, while image_count still reports the five lines.
  const LoadedSlideShow loaded = s_.player.LoadSlideShow("Night");
  EXPECT_EQ(loaded.slides, (std::vector<std::string>{"c.jpg", "a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_EQ(loaded.image_count, 5);
  s_.player.Take(loaded);
  EXPECT_EQ(s_.player.slideshow_template(), "photoshow.html");
  // A slideshow without a file is reported through found rather than by an exception.
  EXPECT_FALSE(s_.player.LoadSlideShow("Nothing").found);
}

TEST_F(SlideshowsTest, IntervalEqualToDisplay_TheMessageScreenIsReplacedAtOnceByTheNextSlide) {
  Save("Loop", {"a.jpg", "b.jpg"}, 0, 0);  // 5 s each
  s_.player.Take(s_.player.LoadSlideShow("Loop"));
  s_.player.Start();
  console_.loop().advance(Millis(1));
  EXPECT_EQ(console_.output.rendered, std::vector<std::string>{"photoshow.html"});
  // At 5.001 s the display time and the interval end together. The message screen is rendered
  // first and the next slide directly after it, which gives two renders in one moment.
  console_.loop().advance(Millis(5000));
  EXPECT_EQ(console_.output.rendered,
            (std::vector<std::string>{"photoshow.html", "message.html", "photoshow.html"}));
  // At 10.001 s the list of two has run out and begins again with a.jpg.
  console_.loop().advance(Millis(5000));
  EXPECT_EQ(screen_.slides, (std::vector<std::string>{"a.jpg", "b.jpg", "a.jpg"}));
  EXPECT_EQ(console_.output.current, "photoshow.html");
}

TEST_F(SlideshowsTest, APausedPlayerGoesOnAtTheNextOutputTick_AndStopReturnsToTheScreenThatHoldsIt) {
  // With a single slide every showing records the same name, so this test counts entries instead
  // of comparing them.
  Save("Loop", {"a.jpg"}, 0, 1);
  s_.player.Take(s_.player.LoadSlideShow("Loop"));
  s_.player.Start();
  console_.loop().advance(Millis(1));
  s_.player.Pause();  // a quick image
  // A whole minute passes without an output tick; a timer that outlived Pause would add a slide
  // here.
  console_.loop().advance(Millis(60000));
  EXPECT_EQ(screen_.slides.size(), 1u);
  s_.player.OnOutputTick();
  s_.player.OnOutputTick();  // a running cycle is left alone
  // One new slide in these 10 s, not two, shows that the second tick started no second cycle
  // beside the first.
  console_.loop().advance(Millis(10000));
  EXPECT_EQ(screen_.slides.size(), 2u);

  // Stop asks the screen for its picture state, and with this flag set it goes back to the photo
  // template instead of the message template.
  screen_.picture.auto_slideshow = true;
  s_.player.Stop();
  EXPECT_FALSE(s_.player.playing());
  EXPECT_EQ(console_.output.rendered.back(), "photo.html");
}

TEST_F(SlideshowsTest, ACompleteShowHoldsTheSlidesUntilThePlayerReportsItsEnd) {
  Save("Shows", {"show.bt", "a.jpg"}, 0, 1, /*complete=*/true);
  s_.player.Take(s_.player.LoadSlideShow("Shows"));
  s_.player.Start();
  console_.loop().advance(Millis(1));
  EXPECT_EQ(screen_.shows, std::vector<std::string>{"show.bt"});
  EXPECT_TRUE(console_.output.rendered.empty());
  // Thirty seconds of ticks are far more than the 10 s that bring the next slide below. The ticks
  // would wake a paused player, so they must tell a running show from a pause.
  for (int tick = 0; tick < 30; ++tick) {
    s_.player.OnOutputTick();
    console_.loop().advance(Millis(1000));
  }
  EXPECT_EQ(screen_.slides.size(), 1u);
  // The end of the show brings the message screen at once; the next slide still waits for its
  // turn.
  s_.player.ShowEnded();
  EXPECT_EQ(console_.output.rendered, std::vector<std::string>{"message.html"});
  console_.loop().advance(Millis(10000));
  EXPECT_EQ(screen_.slides.back(), "a.jpg");
}

TEST_F(SlideshowsTest, PlayAt2359SwitchesToTheNextDaysSlideshowAfterMidnight) {
  Save("Late", {"a.jpg"}, 0, 1);
  Save("Dawn", {"b.jpg"}, 0, 1);
  Plan("Friday", 23, "Late");
  // Midnight changes the weekday and the hour together. Looking up hour 0 in the plan already
  // loaded would read Friday's and miss "Dawn".
  Plan("Saturday", 0, "Dawn");
  AdvanceTo(23, 59);
  s_.scheduler.Play();
  EXPECT_EQ(s_.scheduler.playing_name(), "Late");
  EXPECT_FALSE(s_.scheduler.editing());
  EXPECT_TRUE(s_.scheduler.stop_enabled());
  console_.loop().advance(Millis(59000));  // 23:59:59
  EXPECT_EQ(s_.scheduler.playing_name(), "Late");
  console_.loop().advance(Millis(1000));  // the first tick after midnight
  EXPECT_EQ(s_.scheduler.playing_name(), "Dawn");
  EXPECT_EQ(s_.scheduler.schedule().loaded_weekday(), "Saturday");
  // The creator's editor follows the scheduler, so after the switch it holds the slides of the
  // show now playing.
  EXPECT_EQ(s_.creator.editor().slides, std::vector<std::string>{"b.jpg"});
  console_.loop().advance(Millis(10000));
  EXPECT_EQ(screen_.slides.back(), "b.jpg");
}

TEST_F(SlideshowsTest, AnHourWithoutAPlanKeepsTheSlideshowBeforeIt) {
  Save("Late", {"a.jpg"}, 0, 1);
  Plan("Friday", 21, "Late");
  s_.scheduler.Play();
  // Hour 22 has no entry, and an empty hour means "carry on", not "stop".
  AdvanceTo(22, 30);
  EXPECT_EQ(s_.scheduler.playing_name(), "Late");
  EXPECT_TRUE(s_.player.playing());
}

// Nothing planned for this hour: "Play now" plays the saved slideshow at
// once, pauses for a picture as a scheduled one does, and Stop ends it.
TEST_F(SlideshowsTest, PlayNowPlaysASavedSlideshowUnderTheSchedulesRules) {
  Save("Now", {"a.jpg", "b.jpg"}, 0, 1);
  s_.scheduler.PlayNow("Now");
  EXPECT_TRUE(s_.player.playing());
  EXPECT_FALSE(s_.scheduler.editing());
  EXPECT_TRUE(s_.scheduler.stop_enabled());
  console_.loop().advance(Millis(1));
  ASSERT_EQ(screen_.slides.size(), 1u);
  s_.player.Pause();  // a picture in front of it
  console_.loop().advance(Millis(60000));
  EXPECT_EQ(screen_.slides.size(), 1u);
  s_.player.OnOutputTick();
  console_.loop().advance(Millis(10000));
  EXPECT_EQ(screen_.slides.size(), 2u);
  s_.scheduler.Stop();
  EXPECT_FALSE(s_.player.playing());
  EXPECT_TRUE(s_.scheduler.editing());

  // A slideshow without slides can be saved but not played. It is refused just as a missing one
  // is, and the player stays stopped.
  Save("Empty", {});
  for (const char* name : {"Empty", "Missing"}) {
    EXPECT_NE(Refusal([&] { s_.scheduler.PlayNow(name); }), "") << name;
    EXPECT_FALSE(s_.player.playing()) << name;
  }
}

TEST_F(SlideshowsTest, PicturesOfThePictureLibraryJoinTheSlideshowLibraryAsCopies) {
  fs::create_directories(console_.home().picture_messages());
  ReplaceFileAtomically(console_.home().picture_messages() / "guest.jpg", "\xFF\xD8\xFF\xE0 guest\xFF\xD9");
  ReplaceFileAtomically(console_.home().picture_messages() / "fake.jpg", "<html>");
  // The result counts the files copied: 1 here, and 0 for the same name again below, which is not
  // treated as an error.
  EXPECT_EQ(s_.creator.AddFromPictureLibrary({"guest.jpg"}), 1);
  EXPECT_EQ(*ReadFileIfExists(console_.home().slideshow_images() / "guest.jpg"), "\xFF\xD8\xFF\xE0 guest\xFF\xD9");
  EXPECT_TRUE(fs::exists(console_.home().picture_messages() / "guest.jpg"));
  EXPECT_EQ(s_.creator.AddFromPictureLibrary({"guest.jpg"}), 0);  // already there: kept
  for (const char* bad : {"fake.jpg", "gone.jpg", "../zebconf.ini", "a.jpg" /* only in the slideshow library */})
    EXPECT_NE(Refusal([&] { s_.creator.AddFromPictureLibrary({bad}); }), "") << bad;
}

TEST_F(SlideshowsTest, PlayWithNothingPlanned_NothingPlaysAndTheLockStaysAsItIs) {
  s_.scheduler.Play();
  EXPECT_FALSE(s_.player.playing());
  EXPECT_TRUE(s_.scheduler.editing());
  // The option is set without calling LockChanged, so the controls have to come out right from
  // Play alone.
  console_.options().SlideShowLocked = true;
  s_.scheduler.Play();
  EXPECT_FALSE(s_.scheduler.editing());
  EXPECT_FALSE(s_.scheduler.stop_enabled());
}

TEST_F(SlideshowsTest, CopyFromPreviousDayOnMondayCopiesSunday) {
  Plan("Sunday", 20, "Sunday Show");
  // Monday gets an hour that Sunday lacks. Its disappearance shows that the copy replaces the
  // whole day instead of merging into it.
  Plan("Monday", 9, "Old");
  s_.scheduler.CopyFromPreviousDay("Monday");
  EXPECT_EQ(s_.scheduler.schedule().grid()[20], "Sunday Show");
  EXPECT_EQ(s_.scheduler.schedule().grid()[9], "");
  EXPECT_EQ(IniFile(s_.scheduler.schedule().FileOf("Monday")).read_string("Schedule", "Hour20", ""), "Sunday Show");

  // Copying from a day without a file removes the target's file too; leaving it would keep the
  // plan of the earlier copy.
  fs::remove(s_.scheduler.schedule().FileOf("Sunday"));
  s_.scheduler.CopyFromPreviousDay("Monday");
  EXPECT_FALSE(fs::exists(s_.scheduler.schedule().FileOf("Monday")));
}

TEST_F(SlideshowsTest, ChangeAndClearWriteTheHour_CheckedInOrder) {
  // Each call here lacks the slideshow, and this one lacks the weekday too, so the texts prove the
  // order of the checks: weekday, hour, slideshow.
  EXPECT_EQ(Refusal([&] { s_.scheduler.Change("", 3); }), kNoWeekday);
  EXPECT_EQ(Refusal([&] { s_.scheduler.Change("Tuesday", std::nullopt); }), kNoTime);
  EXPECT_EQ(Refusal([&] { s_.scheduler.Change("Tuesday", 3); }), kNoPlaylist);
  // Choosing a name needs no saved slideshow behind it, and the choice outlasts Clear: the later
  // Change for hour 4 uses it again.
  s_.scheduler.ChooseSlideShow("Early");
  s_.scheduler.Change("Tuesday", 3);
  EXPECT_EQ(s_.scheduler.schedule().grid()[3], "Early");
  s_.scheduler.Clear("Tuesday", 3);
  EXPECT_EQ(s_.scheduler.schedule().grid()[3], "");

  s_.scheduler.Change("Tuesday", 4);
  s_.scheduler.New("Tuesday");
  EXPECT_EQ(s_.scheduler.schedule().grid()[4], "");
  EXPECT_EQ(s_.scheduler.schedule().plan()[4], "Early");  // until a weekday is loaded again
  EXPECT_FALSE(fs::exists(s_.scheduler.schedule().FileOf("Tuesday")));
}

TEST_F(SlideshowsTest, TheLockDecidesTheControls_WhilePlayingOnlyThePasswordStops) {
  s_.ButtonsEnabled();
  EXPECT_TRUE(s_.scheduler.editing());
  Save("Late", {"a.jpg"}, 0, 1);
  Plan("Friday", 21, "Late");
  s_.scheduler.Play();
  console_.options().SlideShowLocked = true;
  // The lock takes Stop away but doesn't end the show, which is why unlocking brings Stop back
  // before editing returns.
  s_.scheduler.LockChanged(true);
  EXPECT_FALSE(s_.scheduler.editing());
  EXPECT_FALSE(s_.scheduler.stop_enabled());
  console_.options().SlideShowLocked = false;
  s_.scheduler.LockChanged(false);
  EXPECT_TRUE(s_.scheduler.stop_enabled());
  s_.scheduler.Stop();
  EXPECT_TRUE(s_.scheduler.editing());
}

TEST_F(SlideshowsTest, AutoRunPlaysAtStartUpAndIsStoredInSetup) {
  Save("Late", {"a.jpg"}, 0, 1);
  Plan("Friday", 21, "Late");
  s_.scheduler.SetAutoRun(true);
  // Reads the options afresh from the database, so a value changed only in memory would not pass.
  EXPECT_TRUE(LoadSetupOptions(console_.db()).AutoSlideShow);
  // No call to Play follows: with auto run set, enabling the buttons starts Friday's plan for hour
  // 21.
  s_.ButtonsEnabled();
  EXPECT_TRUE(s_.player.playing());
}

TEST_F(SlideshowsTest, TheLibraryTakesOnlyWhatItsNamesSay_AndKeepsAFileOfTheSameName) {
  EXPECT_NE(Refusal([&] { s_.creator.AddToLibrary("page.html", "<script>"); }), "");
  EXPECT_NE(Refusal([&] { s_.creator.AddToLibrary("fake.jpg", "<svg onload=x>"); }), "");
  // The bytes are those of a real JPEG start, so only the path in the name can be the reason for
  // refusing.
  EXPECT_NE(Refusal([&] { s_.creator.AddToLibrary("../x.jpg", "\xFF\xD8\xFF"); }), "");
  // The extension is matched without regard to case, and the name is stored as given.
  EXPECT_TRUE(s_.creator.AddToLibrary("new.JPG", "\xFF\xD8\xFF\xE1"));
  EXPECT_FALSE(s_.creator.AddToLibrary("a.jpg", "\xFF\xD8\xFF\xE1 other"));
  EXPECT_EQ(ReadFileIfExists(s_.files.LibraryFile("a.jpg")), "\xFF\xD8\xFF\xE0 picture");
  const auto library = s_.files.LibraryFiles();
  EXPECT_NE(std::find(library.begin(), library.end(), "new.JPG"), library.end());
  s_.creator.DeleteLibraryImage("new.JPG");
  EXPECT_FALSE(s_.files.LibraryHas("new.JPG"));
}

}  // namespace
}  // namespace zeb
