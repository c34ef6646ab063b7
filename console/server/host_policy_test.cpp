/*
 * Checks address parsing and the Host and Origin rules, mostly with tables of accepted and refused
 * input. The policies are built from literal addresses and no socket listens. The wildcard policy
 * also takes in this machine's own addresses and name, so its test asks about a loopback name and
 * a foreign one.
 */
#include "console/server/host_policy.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

// The refused rows fail at different steps: no colon, a port above 65535, a host that is no IP
// address, IPv6 without brackets, and a letter after the port's digits.
TEST(ListenAddressTest, ParsesHostAndPort) {
  struct Case {
    const char* text;
    bool valid;
    const char* host;
    int port;
  } cases[] = {
      {"127.0.0.1:8080", true, "127.0.0.1", 8080}, {"localhost:0", true, "127.0.0.1", 0},
      {"[::1]:9000", true, "::1", 9000},           {"0.0.0.0:80", true, "0.0.0.0", 80},
      {"127.0.0.1", false, "", 0},                 {"127.0.0.1:99999", false, "", 0},
      {"venue.example:80", false, "", 0},          {"::1:80", false, "", 0},
      {"127.0.0.1:8x", false, "", 0},
  };
  for (const auto& c : cases) {
    auto parsed = parse_listen_address(c.text);
    // ASSERT leaves the test on a mismatch, so parsed is not dereferenced below when it is empty.
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(parsed->host, c.host) << c.text;
    EXPECT_EQ(parsed->port, c.port) << c.text;
  }
}

TEST(HostPolicyTest, LoopbackListenerAcceptsItsLoopbackNamesOnly) {
  HostPolicy policy("127.0.0.1", 8123);
  EXPECT_TRUE(policy.loopback());
  for (const char* host : {"127.0.0.1:8123", "localhost:8123", "LOCALHOST:8123", "[::1]:8123"})
    EXPECT_TRUE(policy.host_allowed(host)) << host;
  for (const char* host : {"127.0.0.1:8124", "127.0.0.1", "evil.example:8123", "localhost.evil.example:8123", ""})
    EXPECT_FALSE(policy.host_allowed(host)) << host;
}

TEST(HostPolicyTest, LanListenerAcceptsItsAddressAndExtraNames) {
  // Port 80 is the default for http, so both names are stored with and without it.
  HostPolicy policy("192.168.1.20", 80, {"bar-pc"});
  EXPECT_FALSE(policy.loopback());
  for (const char* host : {"192.168.1.20:80", "192.168.1.20", "bar-pc", "bar-pc:80"})
    EXPECT_TRUE(policy.host_allowed(host)) << host;
  for (const char* host : {"localhost:80", "127.0.0.1", "rebound.example"}) EXPECT_FALSE(policy.host_allowed(host)) << host;
}

TEST(HostPolicyTest, WildcardListenerNeedsLoginAndAcceptsLoopbackNames) {
  HostPolicy policy("0.0.0.0", 8000);
  EXPECT_FALSE(policy.loopback());
  EXPECT_TRUE(policy.host_allowed("127.0.0.1:8000"));
  EXPECT_FALSE(policy.host_allowed("evil.example:8000"));
  EXPECT_EQ(policy.origin(), "http://127.0.0.1:8000");
}

TEST(HostPolicyTest, StateChangingRequestsMustComeFromOurOrigin) {
  HostPolicy policy("127.0.0.1", 8123);
  const std::string host = "127.0.0.1:8123";
  using Opt = std::optional<std::string_view>;
  // The 81234 row starts with our origin's text but lacks the slash after 8123. The row with our
  // address inside a foreign path fails because the match must begin at the first character.
  struct Case {
    Opt origin;
    Opt referer;
    bool allowed;
  } cases[] = {
      {"http://127.0.0.1:8123", std::nullopt, true},
      {"http://127.0.0.1:8123", "http://evil.example/", true},  // Origin decides when present
      {"http://evil.example", "http://127.0.0.1:8123/", false},
      {"http://localhost:8123", std::nullopt, false},  // another origin than the page's Host
      {"https://127.0.0.1:8123", std::nullopt, false},
      {"null", std::nullopt, false},
      {std::nullopt, "http://127.0.0.1:8123/output?x=1", true},
      {std::nullopt, "http://127.0.0.1:8123", true},
      {std::nullopt, "http://127.0.0.1:81234/", false},
      {std::nullopt, "http://evil.example/http://127.0.0.1:8123/", false},
      {std::nullopt, std::nullopt, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(policy.same_origin(host, c.origin, c.referer), c.allowed)
        << c.origin.value_or("-") << " / " << c.referer.value_or("-");
  // Origin and Host agree here, so the refusal comes from the Host check alone.
  EXPECT_FALSE(policy.same_origin("evil.example:8123", "http://evil.example:8123", std::nullopt));
}

}  // namespace
}  // namespace zeb
