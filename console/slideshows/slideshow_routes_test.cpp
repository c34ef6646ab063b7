/*
 * Sends requests through a test client to a server that has the slideshow routes registered, then
 * checks status codes, operator texts and the returned state. One test goes from an upload through
 * a refused draft to a saved slideshow, the other locks the controls and expects 409. Changes a
 * test makes to the engine directly run on the harness's loop thread, where the handlers run.
 */
#include "console/slideshows/slideshow_routes.h"

#include <gtest/gtest.h>

#include "console/server/testing/server_harness.h"
#include "console/slideshows/slideshows.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using nlohmann::json;

struct NoPictures final : SlideScreen {
  void ShowSlideFile(const std::string&) override {}
  void PlayShowFile(const std::string&) override {}
  PictureScreenState PictureState() const override { return {}; }
};

// The engine's state belongs to the test's console; the server's loop thread
// touches it only while the test waits for the answer.
class SlideshowRoutesTest : public ::testing::Test {
 protected:
  SlideshowRoutesTest()
      : slideshows_(tc_.ctx(), screen_),
        harness_({}, [this](Router& router) { RegisterSlideshowRoutes(router, slideshows_); }),
        client_(harness_.client()) {}

  // The order of these members matters: slideshows_ keeps references to the console and the
  // screen, and the harness's routes refer to slideshows_. Destruction runs in reverse, so the
  // server goes before what its handlers use.
  testing::TestConsole tc_;
  NoPictures screen_;
  Slideshows slideshows_;
  testing::ServerHarness harness_;
  testing::TestHttpClient client_;
};

TEST_F(SlideshowRoutesTest, AnUploadedPictureIsSavedIntoASlideshow_ARefusalIsTheOperatorsText) {
  const auto upload = client_.request(Method::Post, "/api/slideshows/library?name=bar.jpg", "\xFF\xD8\xFF\xE0", "image/jpeg");
  ASSERT_EQ(upload.status, 200);
  EXPECT_EQ(upload.json()["library"], json::array({"bar.jpg"}));
  EXPECT_EQ(client_.request(Method::Post, "/api/slideshows/library?name=x.svg", "<svg/>", "image/svg+xml").status, 422);

  // Display 2 with interval 1 breaks the interval rule; raising the interval to 2 below shows that
  // equal indices are accepted.
  const json draft{{"name", "Night"}, {"template", "Photo Show"}, {"display", 2}, {"interval", 1}, {"slides", {"bar.jpg"}}};
  const auto refused = client_.post("/api/slideshows/save", draft);
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.json()["error"], std::string(kIntervalRule));
  json saved = draft;
  saved["interval"] = 2;
  const auto answer = client_.post("/api/slideshows/save", saved);
  ASSERT_EQ(answer.status, 200);
  EXPECT_EQ(answer.json()["slideshows"], json::array({"Night"}));
  EXPECT_EQ(answer.json()["editor"]["slides"], json::array({"bar.jpg"}));
  EXPECT_EQ(client_.post("/api/schedule/change", {{"hour", 3}}).json()["error"], std::string(kNoWeekday));
}

TEST_F(SlideshowRoutesTest, LockedControlsRefuseEveryEdit_AndStopWhileLockedAndPlaying) {
  // The option is set first because SetSlideShowEditing reads it: with the lock on, passing false
  // turns "Stop" off as well.
  harness_.on_loop([&] {
    tc_.options().SlideShowLocked = true;
    slideshows_.scheduler.SetSlideShowEditing(false);
  });
  // One body serves all four targets, so none of the 409 answers can come from a missing field.
  for (const char* target : {"/api/slideshows/delete", "/api/schedule/new", "/api/schedule/play", "/api/schedule/stop"})
    EXPECT_EQ(client_.post(target, {{"name", "Night"}, {"weekday", "Monday"}}).status, 409) << target;
  EXPECT_EQ(client_.request(Method::Post, "/api/slideshows/library?name=bar.jpg", "\xFF\xD8\xFF", "image/jpeg").status, 409);
  // The state can still be read while locked, and the empty library shows that the refused upload
  // stored nothing.
  EXPECT_TRUE(client_.get("/api/slideshows").json()["library"].empty());
}

}  // namespace
}  // namespace zeb
