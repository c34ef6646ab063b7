/*
 * Checks IsLoopbackAddress against a table of v4, v6, v4-mapped and unparsable addresses.
 */
#include "console/server/this_pc.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(ThisPcTest, LoopbackAddresses) {
  const struct {
    const char* address;
    bool loopback;
  } cases[] = {
      {"127.0.0.1", true}, {"127.8.0.2", true}, {"::1", true}, {"::ffff:127.0.0.1", true},
      {"192.168.1.20", false}, {"::ffff:192.168.1.20", false}, {"fe80::1", false}, {"", false}, {"garbage", false},
  };
  // The address is streamed so that a failure names its row.
  for (const auto& c : cases) EXPECT_EQ(IsLoopbackAddress(c.address), c.loopback) << c.address;
}

}  // namespace
}  // namespace zeb
