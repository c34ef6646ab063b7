/*
 * Runs the first-password routes on a test server and checks them through their HTTP answers and
 * the ConsoleLocks object behind them. A fresh install asks for both passwords, takes them once
 * and then refuses a second setting. The fixture's client counts as the PC itself, while the
 * network test brings its own address rule and sends from a second loopback address.
 */
#include "console/consolelocks/first_password_routes.h"

#include <gtest/gtest.h>

#include "console/consolelocks/console_locks.h"
#include "console/server/testing/server_harness.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using nlohmann::json;

// The engine's state belongs to the test's console; the server's loop thread
// touches it only while the test waits for the answer.
class FirstPasswordRoutesServerTest : public ::testing::Test {
 protected:
  FirstPasswordRoutesServerTest()
      : harness_({}, [this](Router& router) { RegisterFirstPasswordRoutes(router, locks_); }),
        client_(harness_.client()) {}

  // Declaration order matters: locks_ is built on the context of tc_, and the routes registered by
  // harness_ refer to locks_. Destruction runs the other way, so the server is gone before the
  // locks it uses.
  testing::TestConsole tc_;
  ConsoleLocks locks_{tc_.ctx()};
  testing::ServerHarness harness_;
  testing::TestHttpClient client_;
};

TEST_F(FirstPasswordRoutesServerTest, AskedUntilSetThenRefused) {
  EXPECT_EQ(client_.get("/api/locks/first-passwords").json(), json({{"needed", true}, {"allowed", true}}));

  // Only the manager pair differs ("mgr" against "mrg"), so the error names that password, and the
  // matching system pair alone does not end the asking.
  auto refused = client_.post("/api/locks/first-passwords", {{"system_password", "sys"},
                                                             {"confirm_system_password", "sys"},
                                                             {"manager_password", "mgr"},
                                                             {"confirm_manager_password", "mrg"}});
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.json(), json({{"error", "Passwords Do Not Match"}, {"password", "manager"}}));
  EXPECT_TRUE(client_.get("/api/locks/first-passwords").json()["needed"].get<bool>());

  auto set = client_.post("/api/locks/first-passwords", {{"system_password", "sys"},
                                                         {"confirm_system_password", "sys"},
                                                         {"manager_password", "mgr"},
                                                         {"confirm_manager_password", "mgr"}});
  ASSERT_EQ(set.status, 200) << set.body;
  EXPECT_FALSE(client_.get("/api/locks/first-passwords").json()["needed"].get<bool>());
  harness_.on_loop([&] { EXPECT_TRUE(locks_.Accepts(PromptPurpose::kSystemPanel, "sys", TypedAt::kThisPc)); });

  // Both pairs match here, so the 409 comes from the passwords being set already, and "x" must not
  // have replaced "sys".
  auto again = client_.post("/api/locks/first-passwords", {{"system_password", "x"},
                                                           {"confirm_system_password", "x"},
                                                           {"manager_password", "y"},
                                                           {"confirm_manager_password", "y"}});
  EXPECT_EQ(again.status, 409);
  harness_.on_loop([&] { EXPECT_FALSE(locks_.Accepts(PromptPurpose::kSystemPanel, "x", TypedAt::kThisPc)); });
}

TEST(FirstPasswordRoutesFromTheNetworkTest, AreSetOnlyAtThePc) {
  testing::TestConsole tc;
  ConsoleLocks locks{tc.ctx()};
  ServerOptions options;
  options.is_this_pc = [](std::string_view address) { return address == "127.0.0.1"; };
  testing::ServerHarness harness(options, [&](Router& router) { RegisterFirstPasswordRoutes(router, locks); });
  testing::TestHttpClient guest = harness.client();
  guest.local_address = "127.0.0.2";
  EXPECT_EQ(guest.get("/api/locks/first-passwords").json(), json({{"needed", true}, {"allowed", false}}));
  // The same body is accepted at the PC, which leaves the sender's address as the reason for the
  // 403.
  auto refused = guest.post("/api/locks/first-passwords", {{"system_password", "sys"},
                                                           {"confirm_system_password", "sys"},
                                                           {"manager_password", "mgr"},
                                                           {"confirm_manager_password", "mgr"}});
  EXPECT_EQ(refused.status, 403);
  harness.on_loop([&] { EXPECT_TRUE(locks.PasswordsNeeded()); });
}

}  // namespace
}  // namespace zeb
