/*
 * Drives the word filter routes through a real server and client, from the right check to the
 * error texts. The fixture registers the routes on the harness's router together with a test-only
 * route that grants the "manager" right to the calling browser session. A test that needs the
 * right posts there first and goes on with the same client. Direct looks at the filter go through
 * harness.on_loop, because the filter belongs to the loop thread.
 */
#include "console/intake/word_filter_routes.h"

#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"
#include "console/server/browser_session.h"
#include "console/server/testing/server_harness.h"

namespace zeb {
namespace {

using testing::ServerHarness;

class WordFilterRoutesTest : public ::testing::Test {
 protected:
  WordFilterRoutesTest()
      : home(folder.path()),
        harness({}, [this](Router& router) {
          // Built inside the callback because the routes need a living filter at the moment they
          // are registered.
          filter = std::make_unique<WordFilter>(home, clock, notifier);
          RegisterWordFilterRoutes(router, *filter);
          router.add(Method::Post, "/api/test/unlock-manager", [](const Request& request) {
            request.browser_session().grant("manager");
            return Response::json({{"ok", true}});
          });
        }) {
    std::filesystem::create_directories(home.conf());
  }

  zeb::testing::TempFolder folder;
  DataHome home;
  RealEventLoop clock;  // only its wall clock is used
  RecordingNotifier notifier;
  // Must stay declared before harness: it then exists when the callback fills it and is destroyed
  // after the server that refers to it.
  std::unique_ptr<WordFilter> filter;
  ServerHarness harness;
};

TEST_F(WordFilterRoutesTest, TheTabNeedsTheManagerRight) {
  auto client = harness.client();
  EXPECT_EQ(client.get("/api/wordfilter").status, 403);
  EXPECT_EQ(client.post("/api/wordfilter/filtered", {{"word", "damn"}}).status, 403);
  EXPECT_EQ(client.post("/api/wordfilter/filtered/remove", {{"word", "damn"}}).status, 403);
  EXPECT_EQ(client.request(Method::Put, "/api/wordfilter/enabled", R"({"enabled":false})", "application/json").status,
            403);
  // The list is still empty, so the refused request never reached the edit.
  harness.on_loop([&] { EXPECT_TRUE(filter->filtered_words().entries().empty()); });
}

TEST_F(WordFilterRoutesTest, AddRemoveAndSwitchThroughTheTab) {
  auto client = harness.client();
  ASSERT_EQ(client.post("/api/test/unlock-manager", nlohmann::json::object()).status, 200);

  auto answer = client.post("/api/wordfilter/filtered", {{"word", "Damn"}});
  ASSERT_EQ(answer.status, 200) << answer.body;
  client.post("/api/wordfilter/safe", {{"word", "Damnation"}});
  answer = client.get("/api/wordfilter");
  const auto list = answer.json();
  EXPECT_TRUE(list["enabled"].get<bool>());
  ASSERT_EQ(list["filtered"].size(), 1u);
  EXPECT_EQ(list["filtered"][0]["word"], "Damn");
  EXPECT_FALSE(list["filtered"][0]["added"].get<std::string>().empty());
  EXPECT_EQ(list["safe"][0]["word"], "Damnation");

  // The small-letter "damn" removes the entry added as "Damn", since words match without regard to
  // case.
  answer = client.post("/api/wordfilter/filtered/remove", {{"word", "damn"}});
  EXPECT_TRUE(answer.json()["filtered"].empty());
  answer = client.request(Method::Put, "/api/wordfilter/enabled", R"({"enabled":false})", "application/json");
  EXPECT_FALSE(answer.json()["enabled"].get<bool>());
  harness.on_loop([&] { EXPECT_FALSE(filter->enabled()); });
}

// Each case is stopped at a different point: the word list refuses "=" and RunEdit turns that into
// a 400, RequiredText refuses a number and a missing field alike, and the switch accepts only a
// JSON boolean, not the text "no".
TEST_F(WordFilterRoutesTest, BadInputGetsAClearError) {
  auto client = harness.client();
  client.post("/api/test/unlock-manager", nlohmann::json::object());
  struct Case {
    Method method;
    const char* path;
    const char* body;
    const char* error;
  };
  const Case cases[] = {
      {Method::Post, "/api/wordfilter/filtered", R"({"word":"a=b"})", "A word cannot contain \"=\""},
      {Method::Post, "/api/wordfilter/safe", R"({"word":7})", "word must be a text"},
      {Method::Post, "/api/wordfilter/filtered/remove", R"({})", "word must be a text"},
      {Method::Put, "/api/wordfilter/enabled", R"({"enabled":"no"})", "enabled must be true or false"},
  };
  for (const Case& c : cases) {
    // Sends the body as raw text so that wrong types and missing fields arrive exactly as written.
    const auto answer = client.request(c.method, c.path, c.body, "application/json");
    EXPECT_EQ(answer.status, 400) << c.path << " " << c.body;
    EXPECT_EQ(answer.json()["error"], c.error) << c.path << " " << c.body;
  }
}

}  // namespace
}  // namespace zeb
