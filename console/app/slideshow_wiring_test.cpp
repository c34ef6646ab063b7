// The slideshow player inside the console as the composition root wires it:
// a slide reaches the output driver's display fields, a quick image pauses
// the player (as every timed screen does) and the output tick after it lets
// the slideshow go on.
#include <gtest/gtest.h>


#include "common/ini/ini_file.h"
#include "console/app/console_subsystems.h"
#include "common/db/testing/temp_folder.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::PutFile;

TEST(SlideshowWiringTest, AQuickImagePausesTheSlideshowUntilTheOutputTickAfterIt) {
  testing::TestConsole console([](const DataHome& home) {
    PutFile(home.templates() / "photoshow.html", "<div><#htmlcombiimage></div>");
    PutFile(home.templates() / "message.html", "<p><#msg1></p>");
    PutFile(home.templates() / "FullScreenFlash.zeb", "<#flashfile>");
    PutFile(home.slideshow_images() / "a.jpg", "\xFF\xD8\xFF\xE0");
    IniFile(home.templates_ini()).write("Photo Show", "file", "photoshow.html");
  });
  console.settings().style.MessageTemplate = "message.html";
  LifecycleHooks hooks;
  StartupProgress progress(console.notifier());
  ConsoleSubsystems parts(console.ctx(), hooks, progress, CoreServices{});
  Slideshows& slideshows = *parts.slideshows;
  slideshows.creator.Save({.name = "Night", .template_name = "Photo Show", .display = 0, .interval = 1, .slides = {"a.jpg"}});
  fs::create_directories(console.home().slideshow_schedules());
  IniFile(slideshows.scheduler.schedule().FileOf("Friday")).write("Schedule", "Hour21", "Night");
  parts.output->driver.SetCurrentTemplate("message.html");

  slideshows.scheduler.Play();
  console.loop().advance(Millis(1));
  EXPECT_EQ(fs::path(parts.output->driver.pictures().SlideShowFile).filename(), "a.jpg");
  EXPECT_EQ(parts.output->driver.CurrentTemplate(), "photoshow.html");
  ASSERT_TRUE(slideshows.player.interval_timer().enabled());

  ASSERT_TRUE(parts.output->quick_images.ShowQuickImg(2).ok);
  EXPECT_FALSE(slideshows.player.interval_timer().enabled());
  EXPECT_FALSE(slideshows.player.display_timer().enabled());
  console.loop().advance(parts.moderation->rotation.QuickDisplayTime());
  EXPECT_TRUE(slideshows.player.interval_timer().enabled());
  EXPECT_TRUE(slideshows.player.playing());

  // Every other timed screen (a vote screen, a picture) pauses it the same way.
  console.ctx().with.rotation->ShowTimedScreen("message.html", Millis(10000));
  EXPECT_FALSE(slideshows.player.interval_timer().enabled());
  console.loop().advance(Millis(10000));
  EXPECT_TRUE(slideshows.player.interval_timer().enabled());
}

}  // namespace
}  // namespace zeb
