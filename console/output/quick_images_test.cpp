/*
 * Runs QuickImages against a data home that the fixture fills with templates, pictures and an ini,
 * and checks what a press of a quick button does. A press normally ends in a timed screen handed
 * to the console's rotation, so the tests read the recorded template and time there. With no
 * rotation the page is rendered to disk instead, and the test reads the file. Refused screens are
 * checked for what they must leave untouched: the rotation, the current template and the
 * celebration text file.
 */
#include "console/output/quick_images.h"


#include <gtest/gtest.h>

#include "common/files/file_io.h"
#include "common/db/testing/temp_folder.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::PutFile;
using testing::TestConsole;

class QuickImagesTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so console_ exists before ctx_ refers to its
  // context and before output_ and quick_ are built on that.
  QuickImagesTest()
      : console_([](const DataHome& home) {
          PutFile(home.templates() / "FullScreenFlash.zeb", "<#htmlcombiimage>");
          PutFile(home.templates() / "HTMLTags.ini", "[HTMLTags]\r\nFlashObject=<embed src=\"{FlashFile}\">\r\n");
          PutFile(home.templates() / "photos" / "pic.htm", "picture");
          PutFile(home.quick_images() / "bluetooth.swf", "FWS");
          PutFile(home.quick_images() / "usingZEB.html", "<p>how to</p>");
          PutFile(home.quick_images() / "five.png", "png");
          // The numbers in these keys run three behind the buttons: d2, h2 and f2 are the picture,
          // hint and file of button 5, and button 4 would read f1. There is no f1 here, which the
          // file test relies on.
          PutFile(home.quick_images_ini(), "[quickimages]\r\nd2=five.png\r\nh2=Last orders\r\nf2=five.swf\r\n");
        }),
        ctx_(console_.ctx()),
        output_(ctx_),
        quick_(ctx_, output_) {
    // Puts the same driver in the context that quick_ was given, so both routes to the output lead
    // to one object.
    ctx_.with.output = &output_;
    output_.SetCurrentTemplate("photos\\pic.htm");
    quick_.LoadQuickImageButtons();
  }
  const DataHome& home() { return console_.home(); }
  std::string Read(const fs::path& file) { return ReadFileIfExists(file).value_or("<missing>"); }

  TestConsole console_;
  ConsoleContext& ctx_;
  OutputDriver output_;
  QuickImages quick_;
};

TEST_F(QuickImagesTest, OnlyTheConfiguredButtonShows) {
  // Buttons 1 to 3 need no ini entry to show. From 4 on, a button without one is hidden and
  // carries the hint "Not Used".
  for (const QuickImageButton& b : quick_.buttons()) {
    if (b.number <= 3) {
      EXPECT_TRUE(b.visible);
    } else if (b.number == 5) {
      EXPECT_TRUE(b.visible);
      EXPECT_EQ(b.hint, "Last orders");
      // The picture is given as a web address, not a disk path, so the blank in the folder name
      // arrives as %20.
      EXPECT_EQ(b.picture, "/home-files/Conf/Quick%20Images/five.png");
    } else {
      EXPECT_FALSE(b.visible) << b.number;
      EXPECT_EQ(b.hint, "Not Used");
    }
  }
}

TEST_F(QuickImagesTest, HowToMovieStaysAtLeastThirtySeconds) {
  struct Case {
    int button;
    Millis chosen, shown;
  };
  // Button 1 lifts a chosen 10000 ms to 30000 but leaves 60000 alone. Button 2 has no lower limit
  // at this value and keeps its 10000.
  for (const Case& c : {Case{1, Millis(10000), Millis(30000)}, Case{2, Millis(10000), Millis(10000)},
                        Case{1, Millis(60000), Millis(60000)}}) {
    // Emptied for each case, so that the count of one and the entry at index 0 belong to this
    // press.
    console_.rotation.timed_screens.clear();
    console_.rotation.quick_display_time = c.chosen;
    quick_.ShowQuickImg(c.button);
    ASSERT_EQ(console_.rotation.timed_screens.size(), 1u);
    EXPECT_EQ(console_.rotation.timed_screens[0].second, c.shown) << c.button;
  }
}

TEST_F(QuickImagesTest, QuickScreenRendersFullScreenAndThePreviousTemplateReturns) {
  console_.rotation.quick_display_time = Millis(20000);
  output_.SetCurrentTemplate("photos\\pic.htm");
  // The rotation's timed screen renders the template it is given.
  quick_.ShowQuickImg(2);
  ASSERT_EQ(console_.rotation.timed_screens.size(), 1u);
  // The rotation is handed the template that was current, not the full-screen page. By the time
  // the call returns, the driver has left full-screen mode, while the picture fields still name
  // the file shown.
  EXPECT_EQ(console_.rotation.timed_screens[0].first, "photos\\pic.htm");
  EXPECT_EQ(output_.CurrentTemplate(), "photos\\pic.htm");
  EXPECT_FALSE(output_.full_screen_flash_mode());
  const std::string file = (home().quick_images() / "bluetooth.swf").generic_string();
  EXPECT_EQ(output_.pictures().FlashFile, file);
  EXPECT_EQ(output_.pictures().CombiImageFile, file);
}

TEST_F(QuickImagesTest, WithoutARotationTheScreenRendersAtOnce) {
  // With no rotation in the context there is nobody to time the screen, so ShowQuickImg has to
  // render the page itself.
  ctx_.with.rotation = nullptr;
  output_.SetCurrentTemplate("photos\\pic.htm");
  quick_.ShowQuickImg(1);
  // usingZEB.swf is missing; the page of the same name stands in.
  EXPECT_EQ(Read(home().templates() / "photos" / "output.zeb"),
            "<embed src=\"/home-files/Conf/Quick%20Images/usingZEB.html\">\r\n");
}

TEST_F(QuickImagesTest, QuickScreenTheOutputCannotShowIsRefusedAndTheRotationGoesOn) {
  struct Case {
    std::string current_template;
    bool full_screen_page;
    std::string reason;
  };
  // Each case spoils one thing: the current template is absent, the full-screen page is absent, or
  // the current template is a show that has no player.
  for (const Case& c : {Case{"photos\\gone.htm", true, "The template file \"photos\\gone.htm\" can not be found"},
                        Case{"photos\\pic.htm", false, std::string(kFullScreenPageMissing)},
                        Case{"photos\\show.bt", true, std::string(kNoShowPlayer)}}) {
    // The show file must exist, or its case would be refused as a missing template and never reach
    // the reason under test.
    PutFile(home().templates() / "photos" / "show.bt", "show");
    if (!c.full_screen_page) fs::remove(home().templates() / "FullScreenFlash.zeb");
    // Removed first, so that its absence at the end proves this case's celebration wrote nothing.
    fs::remove(home().templates() / "flashtext.txt");
    output_.SetCurrentTemplate(c.current_template);
    console_.rotation.timed_screens.clear();

    // Both calls run, in this order, before the first result is checked. The checks after the loop
    // therefore cover the quick image and the celebration together.
    for (const RenderResult& result : {quick_.ShowQuickImg(2), quick_.ShowCelebration({})}) {
      EXPECT_FALSE(result.ok) << c.current_template;
      EXPECT_EQ(result.reason, c.reason);
    }
    EXPECT_TRUE(console_.rotation.timed_screens.empty()) << c.current_template;
    EXPECT_FALSE(fs::exists(home().templates() / "flashtext.txt"));
    EXPECT_EQ(output_.CurrentTemplate(), c.current_template);
    // Puts the page back after the case that removed it, so the next one fails for its own reason.
    PutFile(home().templates() / "FullScreenFlash.zeb", "<#htmlcombiimage>");
  }
}

TEST_F(QuickImagesTest, FileOfEachButton) {
  const std::string folder = home().quick_images().generic_string();
  // Buttons 2 and 3 have fixed names. The path is formed without asking for the file to exist:
  // neither celebration.swf nor five.swf was written by the fixture.
  EXPECT_EQ(quick_.QuickImageFile(2), folder + "/bluetooth.swf");
  EXPECT_EQ(quick_.QuickImageFile(3), folder + "/celebration.swf");
  EXPECT_EQ(quick_.QuickImageFile(5), folder + "/five.swf");
  EXPECT_EQ(quick_.QuickImageFile(4), folder + "/");  // empty "f1": the folder itself
  EXPECT_THROW(quick_.QuickImageFile(10), std::out_of_range);
}

TEST_F(QuickImagesTest, CelebrationWritesHeaderAndMessageLines) {
  struct Case {
    CelebrationChoice choice;
    std::string file;
  };
  using H = CelebrationChoice::Header;
  // A fixed header wins over typed header text, "Other" uses the typed text even when it is empty,
  // and "None" leaves the header blank. A lone line feed in the message comes out as a carriage
  // return and line feed.
  for (const Case& c : {Case{{H::HappyBirthday, "ignored", "Sam is 30"}, "&header=Happy Birthday\r\n&message=Sam is 30\r\n"},
                        Case{{H::Congratulations, "", "Well done"}, "&header=Congratulations\r\n&message=Well done\r\n"},
                        Case{{H::Other, "", "x"}, "&header=\r\n&message=x\r\n"},
                        Case{{H::Other, "Go Team", "line one\nline two"},
                             "&header=Go Team\r\n&message=line one\r\nline two\r\n"},
                        Case{{H::None, "", ""}, "&header=\r\n&message=\r\n"}}) {
    quick_.ShowCelebration(c.choice);
    EXPECT_EQ(Read(home().templates() / "flashtext.txt"), c.file);
  }
  EXPECT_EQ(console_.rotation.timed_screens.back().second, Millis(30000));
}

}  // namespace
}  // namespace zeb
