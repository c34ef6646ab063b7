/*
 * Runs the lock routes on a real test server with two HTTP clients that differ in source address
 * and browser session. The fixture first stores hashes of "mgr" and "sys", then builds the locks
 * on that console and registers the routes. The tests check that rights stay with the session that
 * unlocked, and that failed attempts are counted by address across both prompts.
 */
#include "console/consolelocks/lock_routes.h"

#include <gtest/gtest.h>

#include "console/consolelocks/console_locks.h"
#include "console/consolelocks/password_hash.h"
#include "console/core/testing/core_harness.h"
#include "console/server/testing/server_harness.h"

namespace zeb {
namespace {

using nlohmann::json;

// The engine's state belongs to the test's console; the server's loop thread
// touches it only while the test waits for the answer.
class LockRoutesTest : public ::testing::Test {
 protected:
  LockRoutesTest()
      : locks_(WithPasswords(core_)),
        harness_({}, [this](Router& router) { RegisterLockRoutes(router, core_.ctx(), locks_, *core_.window); }) {
    // A different source address makes the server count this client's attempts apart from those of
    // pc_.
    tablet_.local_address = "127.0.0.2";
  }

  // Runs inside the initialiser of locks_, so the hashes are in the database and the options are
  // reloaded from it before ConsoleLocks is constructed.
  static ConsoleContext& WithPasswords(testing::CoreHarness& core) {
    core.console.db().execute("UPDATE Setup SET ManagersPassword = ?, SystemPassword = ?", HashPassword("mgr"),
                              HashPassword("sys"));
    core.console.options() = LoadSetupOptions(core.console.db());
    return core.ctx();
  }

  // The order of these members matters: locks_ is built from core_, and the routes in harness_
  // refer to both. Destruction runs in reverse, so the server goes before the state its handlers
  // use.
  testing::CoreHarness core_;
  ConsoleLocks locks_;
  testing::ServerHarness harness_;
  testing::TestHttpClient pc_ = harness_.client();
  testing::TestHttpClient tablet_ = harness_.client();
};

TEST_F(LockRoutesTest, AnAcceptedPromptGrantsThePanelToThisBrowserOnly) {
  auto unlocked = pc_.post("/api/locks/unlock", {{"purpose", "SystemPanel"}, {"password", "sys"}});
  ASSERT_EQ(unlocked.status, 200) << unlocked.body;
  EXPECT_EQ(unlocked.json()["rights"], json({"system"}));
  EXPECT_EQ(pc_.get("/api/locks").json()["rights"], json({"system"}));
  EXPECT_EQ(tablet_.get("/api/locks").json()["rights"], json::array());

  // The manager's password does not open the system panel, although it is a valid password at the
  // other prompt.
  auto refused = pc_.post("/api/locks/unlock", {{"purpose", "SystemPanel"}, {"password", "mgr"}});
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.json()["error"], "Incorrect Password");
}

// Wrong passwords at either prompt count together, per address: a guessing
// tablet is locked out while the venue PC's own browser still unlocks.
TEST_F(LockRoutesTest, GuessingLocksOutTheGuessingAddressOnly) {
  const json wrong_unlock{{"purpose", "ManagersPanel"}, {"password", "guess"}};
  const json wrong_slideshow{{"password", "guess"}, {"locked", true}};
  // Three misses at the unlock prompt and two at the slideshow prompt make five, each still
  // answered 403. The sixth attempt below gets 429 even with the right password.
  for (const json* guess : {&wrong_unlock, &wrong_unlock, &wrong_unlock, &wrong_slideshow, &wrong_slideshow}) {
    auto refused = tablet_.post(guess == &wrong_unlock ? "/api/locks/unlock" : "/api/locks/slideshow", *guess);
    EXPECT_EQ(refused.status, 403) << refused.body;
  }

  auto locked_out = tablet_.post("/api/locks/unlock", {{"purpose", "ManagersPanel"}, {"password", "mgr"}});
  EXPECT_EQ(locked_out.status, 429);
  EXPECT_EQ(locked_out.json()["error"], "too many attempts, try again later");
  EXPECT_EQ(tablet_.post("/api/locks/slideshow", {{"password", "sys"}, {"locked", true}}).status, 429);
  EXPECT_EQ(tablet_.get("/api/locks").json()["rights"], json::array());
  // The flag is read on the loop thread, where the handlers change it.
  harness_.on_loop([&] { EXPECT_FALSE(core_.ctx().options.SlideShowLocked); });

  EXPECT_EQ(pc_.post("/api/locks/unlock", {{"purpose", "ManagersPanel"}, {"password", "mgr"}}).status, 200);
  auto slideshow = pc_.post("/api/locks/slideshow", {{"password", "sys"}, {"locked", true}});
  EXPECT_EQ(slideshow.status, 200) << slideshow.body;
  EXPECT_EQ(slideshow.json()["locked"], true);
}

}  // namespace
}  // namespace zeb
