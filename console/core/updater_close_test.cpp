/*
 * Drives the close route through a real HTTP client and server, with a callback that only counts
 * closes. Each test starts with a token already published and reads it back from the token file,
 * as the update manager would. Calls on close_ go through on_loop because the class belongs to the
 * loop thread.
 */
#include "console/core/updater_close.h"

#include <gtest/gtest.h>

#include <atomic>

#include "common/console_link/close_token.h"
#include "common/db/testing/temp_folder.h"
#include "console/server/testing/server_harness.h"

namespace zeb {
namespace {

class UpdaterCloseTest : public ::testing::Test {
 protected:
  UpdaterCloseTest() {
    // The folder must exist before Publish writes the token file, and the server must be up by
    // then because its origin goes into that file.
    std::filesystem::create_directories(home_.conf());
    harness_.on_loop([this] { close_.Publish(client().origin()); });
  }
  testing::TestHttpClient client() { return harness_.client(); }
  std::string Token() { return ReadCloseToken(home_)->token; }

  testing::TempFolder folder_;
  DataHome home_{folder_.path()};
  // Raised on the loop thread and read by the test's thread, hence atomic.
  std::atomic<int> closes_{0};
  std::vector<std::string> logged_;
  UpdaterClose close_{home_, [this](const std::string& text) { logged_.push_back(text); }, [this] { ++closes_; }};
  // Declared last because its routes use close_: it is built after close_ and destroyed before it.
  testing::ServerHarness harness_{{}, [this](Router& router) { close_.Register(router); }};
};

TEST_F(UpdaterCloseTest, TheTokenOfTheFileClosesTheConsoleOnce) {
  const std::string token = Token();
  auto c = client();
  const auto answer = c.post("/api/updater/close", nlohmann::json::object(), {{"X-Zeb-Close-Token", token}});
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.json()["closing"], true);
  EXPECT_EQ(closes_, 1);
  // The same token again gets 403, since the accepted request cleared it.
  EXPECT_EQ(c.post("/api/updater/close", nlohmann::json::object(), {{"X-Zeb-Close-Token", token}}).status, 403);
  EXPECT_EQ(closes_, 1);
  harness_.on_loop([&] { close_.Withdraw(); });
  EXPECT_FALSE(ReadCloseToken(home_));
}

TEST_F(UpdaterCloseTest, RefusedWithoutTheTokenAndToEveryBrowser) {
  const std::string token = Token();
  // The last two cases carry the right token, so only the Sec-Fetch header can be what refuses
  // them; one such header is enough.
  const struct {
    const char* name;
    HeaderMap headers;
  } cases[] = {
      {"no token", {}},
      {"a wrong token", {{"X-Zeb-Close-Token", std::string(64, '0')}}},
      {"a token cut short", {{"X-Zeb-Close-Token", token.substr(0, 63)}}},
      {"a browser with the token", {{"X-Zeb-Close-Token", token}, {"Sec-Fetch-Site", "same-origin"}}},
      {"a browser's navigation", {{"X-Zeb-Close-Token", token}, {"Sec-Fetch-Mode", "navigate"}}},
  };
  for (const auto& c : cases) {
    const auto answer = client().post("/api/updater/close", nlohmann::json::object(), c.headers);
    EXPECT_EQ(answer.status, 403) << c.name;
  }
  EXPECT_EQ(closes_, 0);
  // logged_ is a plain vector filled on the loop thread, so it is read there too. One entry per
  // case shows that each refusal was logged.
  harness_.on_loop([&] {
    EXPECT_EQ(logged_.size(), std::size(cases));
    for (const auto& text : logged_) EXPECT_EQ(text.find(token), std::string::npos) << "the token is never logged";
  });
}

}  // namespace
}  // namespace zeb
