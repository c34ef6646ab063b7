/*
 * Runs a server with two listeners, plain HTTP on loopback and TLS on the wildcard address, and
 * checks over client connections what each one answers. A test makes a certificate authority
 * first, passes its server certificate into the options, then starts the harness, from which
 * clients get their port. Listener indexes follow the options: 0 is the loopback listener, 1 the
 * TLS one. The last test starts no harness, since it expects the server's constructor to throw.
 */
#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"
#include "common/tls/certificate_authority.h"
#include "console/server/http_server.h"
#include "console/server/testing/server_harness.h"

namespace zeb {
namespace {
using testing::ServerHarness;
using testing::TestHttpClient;

// Member order matters: the folder must exist before the authority is made in it, and is removed
// after it. Each instance has a folder of its own, so two instances in one test are unrelated
// authorities.
struct Authority {
  testing::TempFolder home;
  LocalAuthority made = EnsureLocalAuthority(home / "TLS", MachineNames{{"localhost"}, {"127.0.0.1"}});
};

void add_routes(Router& router) {
  router.add(Method::Post, "/api/echo", [](const Request& request) { return Response::json({{"body", request.body}}); });
}

// The loopback listener as usual, and a wildcard one (beyond this machine) that must speak TLS.
ServerOptions two_listeners(const Authority& authority) {
  ServerOptions options;
  // Port 0 lets the system pick a free port, so tests must ask the server for the real one.
  options.listen = "127.0.0.1:0";
  options.also_listen = {"0.0.0.0:0"};
  options.tls = authority.made.server;
  options.check_login = [](const std::string& password, bool) {
    // The password is captured by value because a PasswordCheck runs on a worker thread, after
    // this call has returned.
    return PasswordCheck([password] { return password == "venue-pass"; });
  };
  return options;
}

TestHttpClient tls_client(ServerHarness& harness, const Authority& authority) {
  TestHttpClient client(harness.server().port(1));
  client.tls_ca_pem = authority.made.ca_pem;
  return client;
}

TEST(HttpsListenerTest, ServesTheAuthoritysCertificateToADeviceThatTrustsIt) {
  Authority authority;
  ServerHarness harness(two_listeners(authority), add_routes);
  EXPECT_FALSE(harness.server().serves_tls(0));
  EXPECT_TRUE(harness.server().serves_tls(1));
  // A result of 0 means the origin starts with the scheme, not merely contains it.
  EXPECT_EQ(harness.server().origin(1).rfind("https://", 0), 0u);

  TestHttpClient client = tls_client(harness, authority);
  EXPECT_EQ(client.get("/api/health").status, 200);
  EXPECT_EQ(CertificateSha256(client.peer_certificate_pem),
            CertificateSha256(authority.made.server.certificate_chain_pem));

  EXPECT_EQ(client.get("/api/health").header("Strict-Transport-Security"), "max-age=31536000");
  EXPECT_TRUE(harness.client().get("/api/health").header("Strict-Transport-Security").empty()) << "plain loopback";

  // A device that trusts another authority refuses the connection.
  Authority other;
  // Nothing but the trusted CA changes from the requests above, which ties the throw to
  // certificate verification.
  client.tls_ca_pem = other.made.ca_pem;
  EXPECT_THROW(client.get("/api/health"), std::runtime_error);
}

TEST(HttpsListenerTest, Tls12OffersAuthenticatedEncryptionOnly) {
  Authority authority;
  ServerHarness harness(two_listeners(authority), add_routes);
  TestHttpClient client = tls_client(harness, authority);
  // The last suite is not CBC: it is AES-GCM with static RSA key exchange, which has no forward
  // secrecy, and it must be refused too.
  for (const char* cbc : {"ECDHE-ECDSA-AES128-SHA", "ECDHE-RSA-AES128-SHA256", "AES128-SHA", "AES128-GCM-SHA256"}) {
    client.tls12_ciphers = cbc;
    EXPECT_THROW(client.get("/api/health"), std::runtime_error) << cbc;
  }
  // Each entry offers an ECDSA and an RSA variant, so the handshake does not depend on the
  // certificate's key type.
  for (const char* aead : {"ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256",
                           "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305"}) {
    client.tls12_ciphers = aead;
    EXPECT_EQ(client.get("/api/health").status, 200) << aead;
  }
}

TEST(HttpsListenerTest, PlainHttpOnTheTlsPortIsOnlyRedirected) {
  Authority authority;
  // Counts handler runs. The route holds it by reference, so it is declared before the harness and
  // outlives it.
  int echoed = 0;
  ServerHarness harness(two_listeners(authority), [&](Router& router) {
    router.add(Method::Post, "/api/echo", [&](const Request&) { return ++echoed, Response::json({}); });
  });
  TestHttpClient plain(harness.server().port(1));
  auto redirected = plain.get("/output?screen=2");
  EXPECT_EQ(redirected.status, 301);
  EXPECT_EQ(redirected.header("Location"), "https://" + plain.host_header() + "/output?screen=2");
  EXPECT_TRUE(redirected.header("Set-Cookie").empty());

  EXPECT_EQ(plain.post("/api/echo", {{"a", 1}}).status, 301);
  EXPECT_EQ(plain.post("/api/login", {{"password", "venue-pass"}}).status, 301);
  // Checked before the loopback post below, which does reach the handler and raises the count.
  EXPECT_EQ(echoed, 0) << "nothing runs over plain HTTP";
  EXPECT_EQ(plain.get("/", {{"Host", "evil.example:80"}}).status, 400) << "no redirect to a foreign host";
  EXPECT_EQ(plain.get("/api/health").status, 200) << "a route marked for plain HTTP is answered";

  // The loopback listener still speaks plain HTTP, without a login.
  TestHttpClient local = harness.client();
  EXPECT_EQ(local.post("/api/echo", {{"a", 1}}).status, 200);
}

TEST(HttpsListenerTest, SessionCookiesAreSecureOnTheTlsListenerOnly) {
  Authority authority;
  ServerHarness harness(two_listeners(authority), add_routes);
  TestHttpClient client = tls_client(harness, authority);
  // Shows that the route needs a login here, so the 200 after the login comes from the session.
  EXPECT_EQ(client.post("/api/echo", {}).status, 401);
  auto login = client.post("/api/login", {{"password", "venue-pass"}});
  ASSERT_EQ(login.status, 200);
  const std::string cookie = login.header("Set-Cookie");
  EXPECT_NE(cookie.find("; Secure"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
  EXPECT_EQ(client.post("/api/echo", {{"a", 1}}).status, 200);

  TestHttpClient local = harness.client();
  auto anonymous = local.post("/api/echo", {});
  ASSERT_EQ(anonymous.status, 200);
  // Holds both when no cookie is set and when one is set without the attribute; browsers do not
  // send Secure cookies back over plain HTTP.
  EXPECT_EQ(anonymous.header("Set-Cookie").find("Secure"), std::string::npos);
}

TEST(HttpsListenerTest, AStateChangeMustComeFromTheHttpsOrigin) {
  Authority authority;
  ServerHarness harness(two_listeners(authority), add_routes);
  TestHttpClient client = tls_client(harness, authority);
  // Logged in first, so that the 403 below is about the origin and not a missing session, which
  // would give 401.
  ASSERT_EQ(client.post("/api/login", {{"password", "venue-pass"}}).status, 200);
  // Host and port match the server's own; the scheme alone makes this origin foreign.
  EXPECT_EQ(client.post("/api/echo", {}, {{"Origin", "http://" + client.host_header()}}).status, 403);
  EXPECT_EQ(client.post("/api/echo", {}, {{"Origin", "https://" + client.host_header()}}).status, 200);
}

TEST(HttpsListenerTest, AKeyThatDoesNotLoadStopsTheServerFromStarting) {
  Authority authority;
  ServerOptions options = two_listeners(authority);
  // The certificate chain stays intact, so the key is the one thing that can fail to load.
  options.tls->private_key_pem = "not a key";
  RealEventLoop loop;
  Router router;
  EventStream events(loop);
  EXPECT_THROW(HttpServer(loop, router, events, options), std::runtime_error);
}

}  // namespace
}  // namespace zeb
