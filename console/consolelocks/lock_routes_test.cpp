#include "console/consolelocks/lock_routes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "console/consolelocks/console_locks.h"
#include "console/consolelocks/password_hash.h"
#include "console/core/testing/core_harness.h"
#include "console/server/testing/lan_address.h"
#include "console/server/testing/server_harness.h"

namespace zeb {
namespace {

using nlohmann::json;

// The manager password "mgr", the system password "sys".
ConsoleContext& WithPasswords(testing::CoreHarness& core) {
  core.console.db().execute("UPDATE Setup SET ManagersPassword = ?, SystemPassword = ?", HashPassword("mgr"),
                            HashPassword("sys"));
  core.console.options() = LoadSetupOptions(core.console.db());
  return core.ctx();
}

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
  ASSERT_EQ(pc_.get("/api/locks").status, 200);
  const std::string before = pc_.cookie();
  ASSERT_FALSE(before.empty());
  auto unlocked = pc_.post("/api/locks/unlock", {{"purpose", "SystemPanel"}, {"password", "sys"}});
  ASSERT_EQ(unlocked.status, 200) << unlocked.body;
  EXPECT_NE(pc_.cookie(), before) << "a new session id with the new right";
  testing::TestHttpClient fixed = harness_.client();
  fixed.set_cookie(before);
  EXPECT_EQ(fixed.get("/api/locks").json()["rights"], json::array()) << "the id known before opens nothing";
  // A call the page sent with the old id before the new one reached it gets
  // no cookie of its own, which would replace the renewed one.
  EXPECT_EQ(fixed.cookie(), before);
  EXPECT_EQ(unlocked.json()["rights"], json({"system"}));
  EXPECT_EQ(pc_.get("/api/locks").json()["rights"], json({"system"}));
  EXPECT_EQ(tablet_.get("/api/locks").json()["rights"], json::array());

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

// A console listening on the venue network, with both passwords set.
class VenueLockRoutesTest : public ::testing::Test {
 protected:
  ServerOptions Options(const std::string& listen, ThisPcPolicy is_this_pc = IsLoopbackAddress) {
    ServerOptions options;
    options.listen = listen;
    options.check_login = LoginCheck(locks_);
    options.is_this_pc = std::move(is_this_pc);
    return options;
  }
  void Start(ServerOptions options) {
    harness_ = std::make_unique<testing::ServerHarness>(
        std::move(options), [this](Router& router) { RegisterLockRoutes(router, core_.ctx(), locks_, *core_.window); });
  }

  // From the network the master password opens nothing, at the login and at
  // the prompts alike; the operator's own passwords do.
  static void ExpectTheMasterPasswordOpensNothing(testing::TestHttpClient guest) {
    EXPECT_EQ(guest.get("/api/login").json()["passwords"], json({"system", "manager"}));
    EXPECT_EQ(guest.post("/api/login", {{"password", "KV7Lantro"}}).status, 401);
    EXPECT_EQ(guest.get("/api/locks").status, 401);
    ASSERT_EQ(guest.post("/api/login", {{"password", "mgr"}}).status, 200);
    for (const char* purpose : {"ManagersPanel", "SystemPanel"}) {
      auto refused = guest.post("/api/locks/unlock", {{"purpose", purpose}, {"password", "KV7Lantro"}});
      EXPECT_EQ(refused.status, 403) << purpose;
    }
    EXPECT_EQ(guest.post("/api/locks/slideshow", {{"password", "KV7Lantro"}, {"locked", true}}).status, 403);
    EXPECT_EQ(guest.get("/api/locks").json()["rights"], json::array());
    EXPECT_EQ(guest.post("/api/locks/unlock", {{"purpose", "SystemPanel"}, {"password", "sys"}}).status, 200);
  }

  testing::CoreHarness core_;
  ConsoleLocks locks_{WithPasswords(core_)};
  std::unique_ptr<testing::ServerHarness> harness_;
};

TEST_F(VenueLockRoutesTest, TheMasterPasswordOpensNothingFromThisMachinesLanAddress) {
  const auto lan = testing::LanAddressOfThisMachine();
  if (!lan) GTEST_SKIP() << "this machine has no address beyond loopback";
  Start(Options(*lan + ":0"));
  ExpectTheMasterPasswordOpensNothing(harness_->client_at(*lan));
}

TEST_F(VenueLockRoutesTest, TheMasterPasswordOpensNothingFromAnotherAddressWhateverTheListener) {
  // Only 127.0.0.1 is the PC here, so 127.0.0.2 stands for a guest's phone.
  Start(Options("0.0.0.0:0", [](std::string_view address) { return address == "127.0.0.1"; }));
  testing::TestHttpClient guest = harness_->client();
  guest.local_address = "127.0.0.2";
  ExpectTheMasterPasswordOpensNothing(guest);

  // At the PC it still opens the prompts.
  testing::TestHttpClient pc = harness_->client();
  EXPECT_EQ(pc.get("/api/login").json()["passwords"], json({"system", "manager", "master"}));
  ASSERT_EQ(pc.post("/api/login", {{"password", "KV7Lantro"}}).status, 200);
  EXPECT_EQ(pc.post("/api/locks/unlock", {{"purpose", "SystemPanel"}, {"password", "KV7Lantro"}}).status, 200);
}

// Sixty phones guessing at once: the network gets only its few free checked
// guesses, the rest are turned away, and the PC's operator still unlocks.
TEST_F(VenueLockRoutesTest, SixtyAddressesGuessingGetFewChecksAndThePcStillUnlocks) {
  Start(Options("0.0.0.0:0", [](std::string_view address) { return address == "127.0.0.1"; }));
  testing::TestHttpClient pc = harness_->client();
  ASSERT_EQ(pc.post("/api/login", {{"password", "KV7Lantro"}}).status, 200);
  std::atomic<int> checked{0};
  std::atomic<int> turned_away{0};
  std::atomic<int> busy{0};
  std::vector<std::thread> phones;
  for (int phone = 0; phone < 60; ++phone)
    phones.emplace_back([&, phone] {
      testing::TestHttpClient guest = harness_->client();
      guest.local_address = "127.0.1." + std::to_string(phone + 1);
      for (int guess = 0; guess < 3; ++guess) {
        const int status = guest.post("/api/login", {{"password", "guess" + std::to_string(guess)}}).status;
        (status == 401 ? checked : status == 429 ? turned_away : busy)++;
      }
    });
  const auto unlocked = pc.post("/api/locks/unlock", {{"purpose", "SystemPanel"}, {"password", "sys"}});
  for (auto& phone : phones) phone.join();
  EXPECT_EQ(unlocked.status, 200) << unlocked.body;
  // The free ones, and at most a few more after pauses of 2 s, 4 s ... on a slow machine.
  EXPECT_LE(checked.load(), PasswordChecks::kFreeFailures + 3);
  EXPECT_EQ(checked + turned_away + busy, 180);
  EXPECT_EQ(pc.post("/api/locks/unlock", {{"purpose", "ManagersPanel"}, {"password", "mgr"}}).status, 200)
      << "the PC is not held by the network's budget";
}

}  // namespace
}  // namespace zeb
