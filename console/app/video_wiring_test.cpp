// The video window and the output driver as the console wires them: a quick
// screen takes the window off the output screen, and the next render of a
// template with a placement file brings it back.

#include <gtest/gtest.h>

#include "console/output/output.h"
#include "common/db/testing/temp_folder.h"
#include "console/testing/test_console.h"
#include "console/video/video_input.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::PutFile;
using testing::TestConsole;

TEST(VideoWiringTest, AQuickImageHidesTheVideoUntilTheNextPlacedRender) {
  TestConsole console([](const DataHome& home) {
    PutFile(home.templates() / "Blue" / "6 MSG.htm", "<p><#msg1></p>");
    PutFile(home.templates() / "Blue" / "6 MSG.ini", "[Position]\r\nTop=10\r\nLeft=20\r\nHeight=240\r\nWidth=320\r\n");
    PutFile(home.templates() / "FullScreenFlash.zeb", "<embed src=\"<#flashfile>\">");
    PutFile(home.templates() / "xml.zeb", "<zeb/>");
    PutFile(home.templates() / "FlashVariables.zeb", "&msg1=<#msg1>&");
  });
  Output output(console.ctx());
  output.Install();
  VideoInput video(console.ctx());
  video.set_monitor_count([] { return 2; });
  output.driver.set_video(&video);
  VideoDevices camera;
  camera.names = {"camera"};
  video.DeviceSelected(camera);
  video.SetVideoInput(true);

  output.driver.SetCurrentTemplate("Blue\\6 MSG.htm");
  output.driver.UpdateHTML();
  ASSERT_TRUE(output.driver.last_render().ok) << output.driver.last_render().reason;
  EXPECT_TRUE(video.active());
  EXPECT_EQ(video.placement(), (VideoPlacement{.left = 20, .top = 10, .height = 240, .width = 320}));

  output.driver.set_full_screen_flash_mode(true);
  output.driver.UpdateHTML();
  ASSERT_TRUE(output.driver.last_render().ok) << output.driver.last_render().reason;
  EXPECT_FALSE(video.active());

  output.driver.set_full_screen_flash_mode(false);
  output.driver.UpdateHTML();
  EXPECT_TRUE(video.active());
}

}  // namespace
}  // namespace zeb
