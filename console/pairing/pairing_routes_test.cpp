/*
 * Drives the pairing API through HTTP clients against a test server: a manager session asks for a
 * link, another client redeems the token in it, and the device list, revocation and logout are
 * checked from both sides. Each client keeps its own cookie, so one client stands for one browser.
 * The status codes carry the meaning: 401 is a client with no session, 403 a session without the
 * right or a token that is used up.
 */
#include "console/pairing/pairing_routes.h"

#include <gtest/gtest.h>

#include "common/loop/real_event_loop.h"
#include "console/server/browser_session.h"
#include "console/server/router.h"
#include "console/server/testing/server_harness.h"

namespace zeb {
namespace {
using testing::ServerHarness;
using testing::TestHttpClient;

constexpr const char* kVenue = "https://venue.example:8766";

// A server beyond loopback (so every page needs a login or a pairing), the
// pairing routes, a route of the message panel and one of another panel.
class PairingRoutesTest : public ::testing::Test {
 protected:
  PairingRoutesTest()
      : harness_(Options(), [this](Router& router) {
          pairing_ = std::make_unique<Pairing>(harness_.loop(), PairingSetup{[] { return std::string(kVenue); },
                                                                            "CA PEM", "AB:CD"});
          RegisterPairingRoutes(router, *pairing_);
          router.add(Method::Get, "/api/messages/rows", [](const Request&) { return Response::json({{"rows", 1}}); });
          router.add(Method::Get, "/api/voting/question", [](const Request&) { return Response::json({}); });
          // Grants the caller's session whatever right the body names, so a test gets manager or
          // system without a real unlock.
          router.add(Method::Post, "/api/test/unlock", [](const Request& request) {
            request.browser_session().grant(request.body.value("right", ""));
            return Response::json({});
          });
          // This is a path prefix: /api/messages/rows falls under it, while /api/voting/question
          // and /api/test/unlock do not, hence the 200 and 403 answers the phone gets.
          router.open_to_paired_devices({"/api/messages/"});
        }) {}

  static ServerOptions Options() {
    ServerOptions options;
    // Port 0 has the system pick a free port, so test runs side by side do not collide.
    options.listen = "0.0.0.0:0";
    // The inner lambda copies the password, because the check may run after the referenced
    // argument is gone.
    options.check_login = [](const std::string& password, bool) { return PasswordCheck([=] { return password == "pw"; }); };
    return options;
  }

  // The order matters: the login gives the client its session, and the unlock route then puts the
  // right on that session.
  TestHttpClient Manager(const std::string& right = "manager") {
    TestHttpClient client = harness_.client();
    EXPECT_EQ(client.post("/api/login", {{"password", "pw"}}).status, 200);
    EXPECT_EQ(client.post("/api/test/unlock", {{"right", right}}).status, 200);
    return client;
  }
  static std::string TokenOf(const std::string& url) { return url.substr(url.find('#') + 1); }
  // A phone paired with a link the manager made.
  TestHttpClient PairedPhone(TestHttpClient& manager) {
    TestHttpClient phone = harness_.client();
    const std::string token = TokenOf(manager.post("/api/pairing/link", {}).json()["url"]);
    EXPECT_EQ(phone.post("/api/pairing/redeem", {{"token", token}}).status, 200);
    return phone;
  }

  // Declared before harness_: the set-up callback assigns it while the harness is built, and
  // members are destroyed in reverse, so the server ends before the object its routes refer to.
  std::unique_ptr<Pairing> pairing_;
  ServerHarness harness_;
};

TEST_F(PairingRoutesTest, OnlyTheManagerOrSystemRightMakesALink) {
  TestHttpClient logged_in = harness_.client();
  ASSERT_EQ(logged_in.post("/api/login", {{"password", "pw"}}).status, 200);
  // 403 rather than 401: the session is known, but a login alone carries neither right.
  EXPECT_EQ(logged_in.post("/api/pairing/link", {}).status, 403);
  EXPECT_EQ(logged_in.get("/api/pairing/devices").status, 403);

  for (const char* right : {"manager", "system"}) {
    auto link = Manager(right).post("/api/pairing/link", {});
    ASSERT_EQ(link.status, 200) << right;
    const auto body = link.json();
    const std::string url = body["url"];
    EXPECT_EQ(url.rfind(std::string(kVenue) + "/pair#", 0), 0u) << url;
    // kLinkValidity is 5 * 60 * 1000 ms, which is 300 seconds.
    EXPECT_EQ(body["valid_seconds"], 300);
    EXPECT_EQ(body["fingerprint"], "AB:CD");
    EXPECT_EQ(body["certificate"], "/ca.crt");
    // The code arrives as rows of text. The smallest QR code has 21 modules a side, and a row as
    // long as the number of rows means it is square.
    EXPECT_GE(body["qr"].size(), 21u);
    EXPECT_EQ(body["qr"][0].get<std::string>().size(), body["qr"].size());
  }
}

TEST_F(PairingRoutesTest, ALinkLogsOneDeviceInForTheMessagePanelOnlyAndOnce) {
  TestHttpClient manager = Manager();
  const std::string token = TokenOf(manager.post("/api/pairing/link", {}).json()["url"]);

  TestHttpClient phone = harness_.client();
  EXPECT_EQ(phone.get("/api/messages/rows").status, 401);
  auto redeemed = phone.post("/api/pairing/redeem", {{"token", token}},
                             {{"User-Agent", "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)"}});
  ASSERT_EQ(redeemed.status, 200) << redeemed.body;
  EXPECT_NE(redeemed.header("Set-Cookie").find("HttpOnly"), std::string::npos);
  EXPECT_EQ(phone.get("/api/login").json()["paired"], true);
  EXPECT_EQ(phone.get("/api/messages/rows").status, 200);
  EXPECT_EQ(phone.get("/api/voting/question").status, 403);
  EXPECT_EQ(phone.post("/api/pairing/link", {}).status, 403);
  // The handler would grant the right to any caller, so the refusal has to come before it runs.
  EXPECT_EQ(phone.post("/api/test/unlock", {{"right", "manager"}}).status, 403) << "no way to the other rights";

  TestHttpClient second = harness_.client();
  auto again = second.post("/api/pairing/redeem", {{"token", token}});
  EXPECT_EQ(again.status, 403);
  EXPECT_EQ(again.json()["error"], "This pairing link has expired or was already used");
  EXPECT_EQ(second.get("/api/messages/rows").status, 401);

  // The manager's own session is untouched, and lists the phone.
  auto devices = manager.get("/api/pairing/devices").json()["devices"];
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0]["name"], "iPhone");
  EXPECT_EQ(devices[0]["address"], "127.0.0.1");
}

TEST_F(PairingRoutesTest, RevokingADeviceLogsItOut) {
  TestHttpClient manager = Manager();
  TestHttpClient phone = PairedPhone(manager);
  const auto id = manager.get("/api/pairing/devices").json()["devices"][0]["id"];
  auto after = manager.post("/api/pairing/devices/revoke", {{"id", id}});
  ASSERT_EQ(after.status, 200);
  EXPECT_TRUE(after.json()["devices"].empty());
  // The phone still sends its cookie, but the session behind it has ended, so it gets 401 and not
  // 403.
  EXPECT_EQ(phone.get("/api/messages/rows").status, 401);
  EXPECT_EQ(manager.post("/api/pairing/devices/revoke", {{"id", id}}).status, 404);
  // An id sent as text is a malformed request (400), unlike a number that is no longer listed
  // (404).
  EXPECT_EQ(manager.post("/api/pairing/devices/revoke", {{"id", "1"}}).status, 400);
}

TEST_F(PairingRoutesTest, ADeviceThatLogsOutLeavesTheList) {
  TestHttpClient manager = Manager();
  TestHttpClient phone = PairedPhone(manager);
  ASSERT_EQ(phone.post("/api/logout", {}).status, 200);
  EXPECT_TRUE(manager.get("/api/pairing/devices").json()["devices"].empty());
  EXPECT_EQ(phone.get("/api/messages/rows").status, 401);
}

}  // namespace
}  // namespace zeb
