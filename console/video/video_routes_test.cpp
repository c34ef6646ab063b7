/*
 * Drives the video calls over HTTP against a real VideoInput: each test sends what the output
 * page's browser or the operator would send, then checks the status, the answered state and, for a
 * snapshot, the saved file. Every test gets its own console, input, server and client, so nothing
 * carries over between tests. Within a test the order of calls matters, because later answers
 * build on earlier reports.
 */
#include "console/video/video_routes.h"

#include <gtest/gtest.h>

#include "common/files/file_io.h"
#include "console/server/testing/server_harness.h"
#include "console/testing/test_console.h"
#include "console/video/video_texts.h"

namespace zeb {
namespace {

using nlohmann::json;
using testing::ServerHarness;
using testing::TestConsole;

// The middle is plain text and not image data, so the tests that expect these bytes to be accepted
// rely on the calls not decoding the picture.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "picture" + std::string("\xFF\xD9", 2);

// The member order matters: video is built from the console's context, the harness registers
// routes on video, and the client comes from the harness. Destruction runs the other way, so video
// outlives the router as RegisterVideoRoutes requires.
class VideoRoutesTest : public ::testing::Test {
 protected:
  VideoRoutesTest()
      : video(console.ctx()), harness({}, [this](Router& router) { RegisterVideoRoutes(router, video); }) {
    // Fixes the monitor count at two, so the tests do not depend on the machine they run on.
    harness.on_loop([this] { video.set_monitor_count([] { return 2; }); });
  }

  // The content type is image/jpeg whatever the bytes are, so a GIF sent through here is refused
  // for its content and not for its declared type.
  testing::TestResponse Picture(const std::string& path, const std::string& bytes) {
    return client.request(Method::Post, path, bytes, "image/jpeg");
  }

  TestConsole console;
  VideoInput video;
  ServerHarness harness;
  testing::TestHttpClient client = harness.client();
};

TEST_F(VideoRoutesTest, TheOutputPagesReportFillsThePickersAndTheQualityBars) {
  const json report = {{"screen", "screen-kiosk01"},
                       {"devices", {"fake_device_0"}},
                       {"sizes", {"320x240", "640x480"}},
                       {"size", 1},
                       {"video_width", 640},
                       {"quality", {{{"min", 0}, {"max", 255}, {"step", 1}, {"default", 128}, {"current", 100}},
                                    nullptr, nullptr, nullptr}}};
  const auto answer = client.post("/api/video/devices", report);
  ASSERT_EQ(answer.status, 200) << answer.body;
  const json state = answer.json();
  EXPECT_EQ(state["devices"], json({"fake_device_0"}));
  EXPECT_EQ(state["size"], 1);
  EXPECT_EQ(state["video_width"], 640);
  EXPECT_TRUE(state["quality"][0]["supported"].get<bool>());
  // With a range of 0 to 255 and a current value of 100 the bar stands at 255 - 100 = 155: the
  // position is measured from the maximum.
  EXPECT_EQ(state["quality"][0]["position"], 155);
  EXPECT_FALSE(state["quality"][1]["supported"].get<bool>());

  // Malformed reports answer 400, unlike the 422 of an operator's refusal: here a text where a
  // list belongs, then a quality entry with nothing but its minimum.
  EXPECT_EQ(client.post("/api/video/devices", {{"screen", "screen-kiosk01"}, {"devices", "one"}}).status, 400);
  EXPECT_EQ(client.post("/api/video/devices", {{"screen", "screen-kiosk01"}, {"quality", {{{"min", 1}}}}}).status,
            400);
  EXPECT_EQ(client.post("/api/video/devices", {{"devices", {"camera"}}}).status, 400);  // from no screen
  EXPECT_EQ(client.post("/api/video/devices", {{"screen", "../x"}, {"devices", {"camera"}}}).status, 400);
}

// A second output screen without a camera (a bar's TV) comes, reports no
// devices and goes: the kiosk's camera stays the video source.
TEST_F(VideoRoutesTest, OnlyTheCaptureScreenSaysWhatDevicesThereAre) {
  const auto first = client.post("/api/video/devices", {{"screen", "screen-kiosk01"}, {"devices", {"camera"}}});
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.json()["capture_screen"], "screen-kiosk01");
  ASSERT_EQ(client.post("/api/video/enable", {{"on", true}}).status, 200);
  const auto second = client.post("/api/video/devices", {{"screen", "screen-tv000002"}, {"devices", json::array()}});
  ASSERT_EQ(second.status, 200);
  EXPECT_EQ(second.json()["devices"], json({"camera"}));
  EXPECT_TRUE(second.json()["enabled"].get<bool>());
  EXPECT_EQ(second.json()["capture_screen"], "screen-kiosk01");

  // The operator's choice moves it; the chosen screen's report then counts.
  ASSERT_EQ(client.post("/api/video/capture-screen", {{"screen", "screen-tv000002"}}).status, 200);
  // The kiosk still reports a camera, but its report must not win the capture role back after the
  // operator's choice.
  EXPECT_EQ(client.post("/api/video/devices", {{"screen", "screen-kiosk01"}, {"devices", {"camera"}}})
                .json()["capture_screen"],
            "screen-tv000002");
  const auto chosen = client.post("/api/video/devices", {{"screen", "screen-tv000002"}, {"devices", {"usb cam"}}});
  EXPECT_EQ(chosen.json()["devices"], json({"usb cam"}));
  EXPECT_EQ(client.post("/api/video/capture-screen", {{"screen", "a b"}}).status, 400);
}

TEST_F(VideoRoutesTest, RefusalsAnswerTheOperatorsMessageWithTheState) {
  // No screen has reported a device yet, so there is no source to activate.
  const auto answer = client.post("/api/video/activate", {{"on", true}});
  ASSERT_EQ(answer.status, 422);
  EXPECT_EQ(answer.json()["error"], video_texts::kNoSource);
  EXPECT_FALSE(answer.json()["state"]["input"].get<bool>());
  // The report above carries four bars, 0 to 3, so 4 is the first index out of range.
  EXPECT_EQ(client.post("/api/video/quality", {{"which", 4}, {"position", 1}}).status, 400);
}

TEST_F(VideoRoutesTest, PreviewFramesAndSnapshotsGoThroughAsJpeg) {
  EXPECT_EQ(client.get("/api/video/preview").status, 404);
  EXPECT_EQ(Picture("/api/video/preview", "GIF89a").status, 422);
  ASSERT_EQ(Picture("/api/video/preview", kJpeg).status, 200);
  const auto frame = client.get("/api/video/preview");
  EXPECT_EQ(frame.body, kJpeg);
  EXPECT_EQ(frame.header("Content-Type"), "image/jpeg");

  // A snapshot needs this order: a reported device, an active input, the request for a snapshot,
  // and only then the frame that answers it.
  ASSERT_EQ(client.post("/api/video/devices", {{"screen", "screen-kiosk01"}, {"devices", {"camera"}}}).status, 200);
  ASSERT_EQ(client.post("/api/video/activate", {{"on", true}}).status, 200);
  ASSERT_EQ(client.post("/api/video/snapshot", json::object()).status, 200);
  ASSERT_EQ(Picture("/api/video/snapshot/frame", kJpeg).status, 200);
  EXPECT_EQ(client.get("/api/video/snapshot").body, kJpeg);
  const auto saved = client.post("/api/video/snapshot/save", json::object());
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(saved.json()["message"], video_texts::kSnapshotSaved);
  const std::string file = saved.json()["file"];
  EXPECT_EQ(ReadFileIfExists(console.home().picture_messages() / file), kJpeg);
  // Saving uses the snapshot up: the file stays, but there is no longer a picture to fetch.
  EXPECT_EQ(client.get("/api/video/snapshot").status, 404);
}

}  // namespace
}  // namespace zeb
