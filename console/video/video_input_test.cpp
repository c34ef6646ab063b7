/*
 * Drives VideoInput through its public calls, with the test playing both the browser, which
 * reports devices, window moves and frames, and the operator. Results are read back from the
 * accessors, from ToJson and from the files left in the test home folder. The fixture builds a
 * home with one template that has a placement file and one that has none, and most tests turn on
 * that difference. A camera has to be reported before the video can be activated.
 */
#include "console/video/video_input.h"


#include <gtest/gtest.h>

#include "common/files/file_io.h"
#include "common/ini/ini_file.h"
#include "common/db/testing/temp_folder.h"
#include "console/testing/test_console.h"
#include "console/video/video_texts.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::PutFile;
using testing::TestConsole;

// kFirst is the template with a placement file in the fixture and kSecond the one without. Both
// are written with backslashes, the form "Templates.ini" stores.
constexpr const char* kFirst = "800x600\\Blue\\1 MSG.htm";
constexpr const char* kSecond = "800x600\\Red\\1 MSG.htm";

// The size index 1 points at "640x480", which agrees with the default width. Only brightness is
// supported, and its current 30 differs from its default 50, so a test can tell a refresh from a
// reset.
VideoDevices OneCamera(int width = 640) {
  VideoDevices devices;
  devices.names = {"fake camera"};
  devices.sizes = {"320x240", "640x480"};
  devices.size = 1;
  devices.video_width = width;
  devices.quality[0] = {.supported = true, .min = 0, .max = 100, .step = 1, .fallback = 50, .current = 30};
  return devices;
}

class VideoInputTest : public ::testing::Test {
 protected:
  // The files are written by the callback handed to TestConsole. The console is declared before
  // the video, so it is built first and destroyed last, as VideoInput needs its context to outlive
  // it.
  VideoInputTest()
      : console([](const DataHome& home) {
          PutFile(home.templates() / "800x600" / "Blue" / "1 MSG.htm", "<p><#msg1></p>");
          PutFile(home.templates() / "800x600" / "Blue" / "1 MSG.ini",
              "[Position]\r\nTop=40\r\nLeft=30\r\nHeight=240\r\nWidth=320\r\n");
          PutFile(home.templates() / "800x600" / "Red" / "1 MSG.htm", "<p><#msg1></p>");
          PutFile(home.templates() / "Templates.ini",
              "[Blue]\r\nfile=800x600\\Blue\\1 MSG.htm\r\ntype=messages\r\n"
              "[Red]\r\nfile=800x600\\Red\\1 MSG.htm\r\ntype=messages\r\n");
        }),
        video(console.ctx()) {
    console.ctx().with.output = &console.output;
    // The callback reads the member at the time of the call, so a test can set monitors after
    // construction and still be heard.
    video.set_monitor_count([this] { return monitors; });
  }

  // The device report comes first because SetVideoInput is refused while no device is known.
  void ShowVideo() {
    video.DeviceSelected(OneCamera());
    video.SetVideoInput(true);
  }

  // Gives the refusal's message, or an empty text when the action went through. An exception of
  // another type is not caught and fails the test.
  std::string Refusal(const std::function<void()>& action) {
    try {
      action();
    } catch (const zeb::Refusal& refusal) {
      return refusal.what();
    }
    return "";
  }

  TestConsole console;
  VideoInput video;
  std::optional<int> monitors = 2;
};

// The video stays switched on while a template without placement hides the window. That is why
// returning to the first template brings it back with no operator action.
TEST_F(VideoInputTest, SwitchingToATemplateWithoutPlacementHidesTheVideoAndBackShowsIt) {
  ShowVideo();
  video.ApplyVideoTemplate(kFirst);
  EXPECT_TRUE(video.active());
  EXPECT_EQ(video.placement(), (VideoPlacement{.left = 30, .top = 40, .height = 240, .width = 320}));

  video.ApplyVideoTemplate(kSecond);
  EXPECT_FALSE(video.active());
  EXPECT_FALSE(video.show_video_enabled());
  // Shown is the operator's choice and active is the window on the screen; only the second one
  // fell with the template.
  EXPECT_TRUE(video.VideoShown());

  video.ApplyVideoTemplate(kFirst);
  EXPECT_TRUE(video.active());
  EXPECT_TRUE(video.show_video_enabled());
}

// The second file has no Height or Width, so 240 and 320 carry over from the first template
// instead of falling back to the defaults 300 and 400.
TEST_F(VideoInputTest, APlacementWithOnlyLeftAndTopKeepsThePreviousSize) {
  PutFile(console.home().templates() / "800x600" / "Red" / "1 MSG.ini", "[Position]\r\nLeft=5\r\nTop=6\r\n");
  ShowVideo();
  video.ApplyVideoTemplate(kFirst);
  video.ApplyVideoTemplate(kSecond);
  EXPECT_EQ(video.placement(), (VideoPlacement{.left = 5, .top = 6, .height = 240, .width = 320}));
}

// An empty report means that the browser found no camera. The refusal leaves "Activate video
// output" unticked, unlike the refusal for a single monitor.
TEST_F(VideoInputTest, NoVideoWithoutADeviceEvenWithAPlacement) {
  video.DeviceSelected({});
  video.ApplyVideoTemplate(kFirst);
  EXPECT_FALSE(video.show_video_enabled());
  EXPECT_EQ(video.ToJson()["box"]["caption"], video_texts::kBoxCaptionDisabled);
  EXPECT_EQ(Refusal([&] { video.SetVideoInput(true); }), video_texts::kNoSource);
  EXPECT_FALSE(video.ToJson()["input"].get<bool>());
}

// This refusal comes with the box left ticked, so the state and the message must be checked
// separately: input is true while nothing is shown.
TEST_F(VideoInputTest, ASingleMonitorRefusesAndTheBoxStaysTicked) {
  monitors = 1;
  video.DeviceSelected(OneCamera());
  EXPECT_EQ(Refusal([&] { video.SetVideoInput(true); }), video_texts::kSingleMonitor);
  const auto state = video.ToJson();
  EXPECT_TRUE(state["input"].get<bool>());
  EXPECT_FALSE(video.VideoShown());
  EXPECT_FALSE(video.active());
  EXPECT_EQ(state["show_video_caption"], "Show Video");
}

// Activation also ticks "Enable On / Off", and the caption names what the next press will do.
TEST_F(VideoInputTest, ActivatingShowsTheVideoAndTheToolbarButtonFlipsIt) {
  ShowVideo();
  EXPECT_TRUE(video.VideoShown());
  EXPECT_TRUE(video.active());
  EXPECT_EQ(video.ToJson()["show_video_caption"], video_texts::kHideVideo);
  EXPECT_TRUE(video.ToJson()["enabled"].get<bool>()) << "activating starts the device";
  video.ShowVideoButton();
  EXPECT_FALSE(video.VideoShown());
  EXPECT_FALSE(video.active());
  EXPECT_EQ(video.ToJson()["show_video_caption"], video_texts::kShowVideo);
}

// SecondDisplayOff takes the window away without forgetting the video, so rendering a placed
// template is enough to restore it.
TEST_F(VideoInputTest, AQuickScreenTurnsTheWindowOffUntilTheNextPlacedRender) {
  ShowVideo();
  video.ApplyVideoTemplate(kFirst);
  video.SecondDisplayOff();
  EXPECT_FALSE(video.active());
  video.ApplyVideoTemplate(kFirst);
  EXPECT_TRUE(video.active());
}

// The chosen template has no placement file, so the window starts at the defaults, 0,0 with 300 by
// 400, and the operator may drag it until the placement is saved.
TEST_F(VideoInputTest, DraggedThenSavedPlacementIsWrittenForTheChosenTemplate) {
  video.DeviceSelected(OneCamera());
  video.ChooseVideoTemplate("Red");
  EXPECT_EQ(console.settings().style.MessageTemplate, kSecond);
  EXPECT_EQ(console.output.rendered, std::vector<std::string>{kSecond});
  EXPECT_TRUE(video.active());
  EXPECT_EQ(video.placement(), VideoPlacement{});
  auto state = video.ToJson();
  EXPECT_TRUE(state["moves_window"].get<bool>());
  EXPECT_EQ(state["box"]["height"], "300");
  EXPECT_EQ(state["box"]["width"], "400");

  video.WindowMoved(120, 80);
  // The saved position comes from the last reported drag, left 120 and top 80, while height 360
  // and width 480 come from the edits.
  video.SavePlacement("360", "480");
  const fs::path file = console.home().templates() / "800x600" / "Red" / "1 MSG.ini";
  EXPECT_EQ(ReadFileIfExists(file), "[Position]\r\nTop=80\r\nLeft=120\r\nHeight=360\r\nWidth=480\r\n");
  state = video.ToJson();
  EXPECT_FALSE(state["moves_window"].get<bool>());
  EXPECT_FALSE(state["box"]["editing"].get<bool>());

  // Moves after the save are not taken.
  video.WindowMoved(1, 1);
  // Updating after the late move would bring a left of 1 to light if that move had been kept.
  video.UpdatePlacement("360", "480");
  EXPECT_EQ(video.placement().left, 120);
}

// The template has no placement file, so a render would normally hide the window. While it is
// being placed the render must leave it alone, and once the placement is cancelled the same render
// hides it.
TEST_F(VideoInputTest, RendersLeaveTheWindowWhileItIsPlaced) {
  video.DeviceSelected(OneCamera());
  video.ChooseVideoTemplate("Red");
  video.ApplyVideoTemplate(kSecond);
  EXPECT_TRUE(video.active());
  video.CancelPlacement();
  video.ApplyVideoTemplate(kSecond);
  EXPECT_FALSE(video.active());
}

// Both edits are filled from the file. The bad height is refused before anything is written, so
// the file's bytes are compared with those read beforehand.
TEST_F(VideoInputTest, AnExistingPlacementIsShownInTheEditsAndANonNumberWritesNothing) {
  video.DeviceSelected(OneCamera());
  video.ChooseVideoTemplate("Blue");
  EXPECT_EQ(video.ToJson()["box"]["height"], "240");
  EXPECT_EQ(video.ToJson()["box"]["width"], "320");
  const fs::path file = console.home().templates() / "800x600" / "Blue" / "1 MSG.ini";
  const auto before = ReadFileIfExists(file);
  EXPECT_EQ(Refusal([&] { video.SavePlacement("2x0", "320"); }), "'2x0' is not a valid integer value");
  EXPECT_EQ(ReadFileIfExists(file), before);
  video.CancelPlacement();
  EXPECT_FALSE(video.active());
}

// Both refusals come before any render, so the output page keeps what it had.
TEST_F(VideoInputTest, ChoosingNothingOrAMissingTemplateIsRefused) {
  EXPECT_EQ(Refusal([&] { video.ChooseVideoTemplate(""); }), video_texts::kNoTemplateChosen);
  EXPECT_EQ(Refusal([&] { video.ChooseVideoTemplate("Gone"); }), video_texts::kTemplateNotFound);
  EXPECT_TRUE(console.output.rendered.empty());
}

// An entry with a user is written as "Ann: hi" and one without as its bare message, each followed
// by the same line ends. The right edge starts at the reported video width, 640.
TEST_F(VideoInputTest, OverlayTakesTheScreenMessagesAndItsWidthIsCutToTheVideo) {
  console.ctx().DisplayCount = 2;
  console.ctx().displayed.entry(1) = {.User = "Ann", .Msg = "hi"};
  console.ctx().displayed.entry(2) = {.Msg = "anon"};
  video.DeviceSelected(OneCamera(640));
  video.SetOverlayOptions({.use_overlay = true, .font_size = 10});
  EXPECT_EQ(video.overlay_text(), "Ann: hi\n\r\n\ranon\n\r\n\r");
  EXPECT_EQ(video.overlay_right(), 640);
  // font_size is a position in the picker, not a pixel size: position 10 is published as 18
  // pixels.
  EXPECT_EQ(video.ToJson()["overlay"]["font_px"], 18);

  // The text is that of the moment: a later screen change leaves it.
  console.ctx().displayed.entry(1).Msg = "changed";
  EXPECT_EQ(video.overlay_text(), "Ann: hi\n\r\n\ranon\n\r\n\r");

  // A width of 1000 exceeds the video's 640, so both the edit and the right edge become 640.
  video.SetOverlayWidth("1000");
  EXPECT_EQ(video.overlay_width_edit(), "640");
  EXPECT_EQ(video.overlay_right(), 640);
}

// Auto is ticked by default and disables the bars, so it is unticked first. Settings the camera
// does not support keep a disabled bar at position 1.
TEST_F(VideoInputTest, QualityBarsRunOppositeToTheValueAndFollowAuto) {
  video.SetAuto(false);
  video.DeviceSelected(OneCamera());
  auto bars = video.ToJson()["quality"];
  EXPECT_EQ(bars[0]["position"], 70);  // 0 + 100 - 30
  EXPECT_TRUE(bars[0]["enabled"].get<bool>());
  EXPECT_TRUE(bars[0]["value"].is_null()) << "a refresh does not set the device";
  EXPECT_FALSE(bars[1]["enabled"].get<bool>());
  EXPECT_EQ(bars[1]["position"], 1);

  // Position 90 on a range of 0 to 100 asks the device for 0 + 100 - 90 = 10.
  video.MoveQualityBar(0, 90);
  EXPECT_EQ(video.ToJson()["quality"][0]["value"], 10.0);
  // Unlike a refresh, the reset also asks the device for the value: the default 50 gives position
  // 0 + 100 - 50 = 50 and value 50.
  video.QualityDefault();
  bars = video.ToJson()["quality"];
  EXPECT_EQ(bars[0]["position"], 50);
  EXPECT_EQ(bars[0]["value"], 50.0);

  video.SetAuto(true);
  bars = video.ToJson()["quality"];
  for (const auto& bar : bars) EXPECT_FALSE(bar["enabled"].get<bool>());
}

// The red given as "#ff0000" is stored under its name "clRed", the untouched background keeps
// "clBlack", and VideoSizes holds the size index 1 from the device report.
TEST_F(VideoInputTest, SaveWritesTheInputDeviceSectionButNotTheWidth) {
  video.DeviceSelected(OneCamera());
  video.SetTextColour("#ff0000");
  video.SetAlign("Center");
  video.SetOverlayOptions({.use_overlay = true, .transparent = false, .font_size = 12});
  video.SaveSettings();
  const IniFile& ini = console.ctx().zebconf;
  EXPECT_EQ(ini.read("InputDevice", "TxTColour"), "clRed");
  EXPECT_EQ(ini.read("InputDevice", "BKColour"), "clBlack");
  EXPECT_EQ(ini.read("InputDevice", "Align"), "Center");
  EXPECT_EQ(ini.read("InputDevice", "FontSize"), "12");
  EXPECT_EQ(ini.read("InputDevice", "UseOverlay"), "1");
  EXPECT_EQ(ini.read("InputDevice", "Transparent"), "0");
  EXPECT_EQ(ini.read("InputDevice", "VideoSizes"), "1");
  EXPECT_FALSE(ini.has_key("InputDevice", "Width"));
  EXPECT_NE(Refusal([&] { video.SetAlign("Middle"); }), "");
}

// A frame that is not a JPEG is refused and the request stays open, so the proper frame sent next
// is still accepted.
TEST_F(VideoInputTest, ASnapshotIsAskedOfThePageAndSavedAsJpeg) {
  EXPECT_EQ(Refusal([&] { video.SnapShot(); }), video_texts::kVideoNotShown);
  ShowVideo();
  video.SnapShot();
  EXPECT_TRUE(video.ToJson()["snapshot_wanted"].get<bool>());
  EXPECT_EQ(Refusal([&] { video.FrameCaptured("BMnot a jpeg"); }), video_texts::kNotJpeg);
  video.FrameCaptured("\xFF\xD8\xFF\xE0" "frame" "\xFF\xD9");
  EXPECT_FALSE(video.ToJson()["snapshot_wanted"].get<bool>());
  const std::string name = video.SaveSnapshot();
  EXPECT_EQ(name.substr(name.size() - 4), ".jpg");
  EXPECT_EQ(ReadFileIfExists(console.home().picture_messages() / name), "\xFF\xD8\xFF\xE0" "frame" "\xFF\xD9");
  // Saving uses the snapshot up, so a second save finds none.
  EXPECT_EQ(Refusal([&] { video.SaveSnapshot(); }), video_texts::kNoSnapshot);
  // A frame nobody asked for is dropped.
  video.FrameCaptured("\xFF\xD8\xFF\xE0late\xFF\xD9");
  EXPECT_EQ(video.snapshot(), "");
}

// AutoVideo starts the device as soon as the settings are loaded. "Show Video" still waits for
// ButtonsEnabled, although the device, the placement file and the tick are there before it.
TEST_F(VideoInputTest, StartUpTakesTheStoredSettingsAndEnablesShowVideoOnlyAtTheEnd) {
  console.settings().setup.AutoVideo = true;
  console.settings().style.MessageTemplate = kFirst;
  console.settings().input_device.Align = "Right";
  video.LoadSettings();
  EXPECT_TRUE(video.ToJson()["running"].get<bool>());
  video.DeviceSelected(OneCamera());
  video.StartUp();
  EXPECT_FALSE(video.show_video_enabled());
  video.ButtonsEnabled();
  EXPECT_TRUE(video.show_video_enabled());
  EXPECT_EQ(video.ToJson()["overlay"]["align"], "Right");

  ShowVideo();
  video.Close();
  EXPECT_FALSE(video.VideoShown());
  EXPECT_FALSE(video.ToJson()["running"].get<bool>());
}

// The first render may change the state, so the count is taken after it; repeating the same render
// must then publish nothing.
TEST_F(VideoInputTest, OnlyRealChangesAreAnnounced) {
  ShowVideo();
  video.ApplyVideoTemplate(kFirst);
  const auto before = console.notifier().notices.size();
  video.ApplyVideoTemplate(kFirst);
  video.ApplyVideoTemplate(kFirst);
  EXPECT_EQ(console.notifier().notices.size(), before);
}

}  // namespace
}  // namespace zeb
