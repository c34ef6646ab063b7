/*
 * Drives PairingLinks with explicit times instead of a clock, so validity is tested to the
 * millisecond without waiting.
 */
#include "console/pairing/pairing_links.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

const SteadyTime kStart{std::chrono::hours(1)};

TEST(PairingLinksTest, ATokenWorksOnceWithinItsTime) {
  PairingLinks links;
  const std::string token = links.Issue(kStart);
  EXPECT_EQ(token.size(), 43u);
  EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  // One millisecond before the end is still valid. The second try uses an earlier time, so its
  // refusal can only come from the token being used up.
  EXPECT_TRUE(links.Redeem(token, kStart + PairingLinks::kLinkValidity - Millis(1)));
  EXPECT_FALSE(links.Redeem(token, kStart + Millis(2))) << "used up";
}

TEST(PairingLinksTest, RefusesAnExpiredWrongOrReplacedToken) {
  PairingLinks links;
  const std::string token = links.Issue(kStart);
  ASSERT_TRUE(links.TimeLeft(kStart));
  // Exactly at the end of the validity the token is already refused.
  EXPECT_FALSE(links.Redeem(token, kStart + PairingLinks::kLinkValidity));
  EXPECT_FALSE(links.TimeLeft(kStart + PairingLinks::kLinkValidity));

  const std::string first = links.Issue(kStart);
  const std::string second = links.Issue(kStart);
  EXPECT_NE(first, second);
  EXPECT_FALSE(links.Redeem(first, kStart)) << "a new link replaces the old one";

  std::string altered = second;
  // Swapping the first character for another valid one keeps the text decodable to 32 bytes, so
  // this case reaches the hash comparison. The others fail earlier: too short, one character too
  // many, or outside the alphabet.
  altered[0] = altered[0] == 'A' ? 'B' : 'A';
  for (const std::string& wrong : {std::string(), std::string("short"), altered, second + "A", std::string(43, '*')})
    EXPECT_FALSE(links.Redeem(wrong, kStart)) << wrong;
  EXPECT_TRUE(links.Redeem(second, kStart)) << "wrong tries do not use the link up";
}

TEST(PairingLinksTest, AWithdrawnLinkStopsWorking) {
  PairingLinks links;
  const std::string token = links.Issue(kStart);
  // No time passes between issue and redemption, so only the withdrawal can explain the refusal.
  links.Withdraw();
  EXPECT_FALSE(links.Redeem(token, kStart));
}

}  // namespace
}  // namespace zeb
