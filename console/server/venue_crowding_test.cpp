// Guests on the venue Wi-Fi holding many connections and event streams: the
// PC's own console and output screen keep answering.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/server/testing/lan_address.h"
#include "console/server/testing/raw_socket_client.h"
#include "console/server/testing/server_harness.h"

namespace zeb {
namespace {

using testing::RawSocketClient;
using testing::ServerHarness;
using testing::TestHttpClient;

// Only 127.0.0.1 is the PC; other loopback addresses stand for guests' devices.
bool OnlyFirstLoopbackIsThePc(std::string_view address) { return address == "127.0.0.1"; }

ServerOptions VenueOptions(ThisPcPolicy is_this_pc = OnlyFirstLoopbackIsThePc) {
  ServerOptions options;
  options.listen = "0.0.0.0:0";
  options.is_this_pc = std::move(is_this_pc);
  return options;
}

// An event stream opened from `from` to `to`; connected() once the server
// has sent the stream's start.
class Stream {
 public:
  Stream(std::uint16_t port, const std::string& from, const std::string& to = "127.0.0.1")
      : client_(port, from, to) {
    client_.send("GET /api/events HTTP/1.1\r\nHost: " + to + ":" + std::to_string(port) + "\r\n\r\n");
    connected_ = client_.read_until_contains("retry: 2000");
  }
  bool connected() const { return connected_; }
  // True once the server has closed it (a later read finds the end).
  bool closed_by_server() { return !client_.read_until_contains("never sent") && client_.closed(); }
  // True when the stream still brings what is sent to every page.
  bool still_open(ServerHarness& harness) {
    harness.on_loop([&] { harness.events().notify("still", {{"open", true}}); });
    return client_.read_until_contains("event: still");
  }
  const std::string& received() const { return client_.received(); }

 private:
  RawSocketClient client_;
  bool connected_ = false;
};

std::size_t StreamsFrom(ServerHarness& harness, const std::string& address) {
  std::size_t n = 0;
  harness.on_loop([&] { n = harness.events().client_count(address); });
  return n;
}

// The PC's console and its output screen still get in.
void ExpectThePcIsServed(ServerHarness& harness) {
  TestHttpClient pc = harness.client();
  EXPECT_EQ(pc.get("/api/health").status, 200);
  Stream output_page(harness.port(), "127.0.0.1");
  EXPECT_TRUE(output_page.connected()) << output_page.received();
}

TEST(VenueCrowdingTest, AnAddressKeepsItsNewestEventStreamsOnly) {
  ServerHarness harness(VenueOptions());
  const std::vector<std::string> guests{"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
  std::vector<std::unique_ptr<Stream>> streams;
  for (const auto& guest : guests)
    for (int i = 0; i < 64; ++i) {
      streams.push_back(std::make_unique<Stream>(harness.port(), guest));
      ASSERT_TRUE(streams.back()->connected()) << guest << " " << i;
    }
  for (const auto& guest : guests) EXPECT_EQ(StreamsFrom(harness, guest), EventStream::kMaxPerAddress) << guest;
  // The oldest of each address gave way; the newest stay.
  EXPECT_TRUE(streams.front()->closed_by_server());
  ExpectThePcIsServed(harness);
  EXPECT_TRUE(streams.back()->still_open(harness));
}

TEST(VenueCrowdingTest, StreamsFromOtherAddressesAreCappedInAllButThePcsAreNot) {
  ServerHarness harness(VenueOptions());
  std::vector<std::unique_ptr<Stream>> streams;
  const std::size_t addresses = EventStream::kMaxFromOthers / EventStream::kMaxPerAddress;
  for (std::size_t a = 0; a < addresses; ++a)
    for (std::size_t i = 0; i < EventStream::kMaxPerAddress; ++i) {
      streams.push_back(std::make_unique<Stream>(harness.port(), "127.0.1." + std::to_string(a + 1)));
      ASSERT_TRUE(streams.back()->connected()) << a << " " << i;
    }
  RawSocketClient one_more(harness.port(), "127.0.2.1");
  one_more.send("GET /api/events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(harness.port()) + "\r\n\r\n");
  EXPECT_TRUE(one_more.read_until_contains("too many event streams")) << one_more.received();
  EXPECT_EQ(one_more.received().rfind("HTTP/1.1 503", 0), 0u) << one_more.received();
  EXPECT_TRUE(streams.front()->still_open(harness)) << "a stream that was there first stays";
  ExpectThePcIsServed(harness);
}

TEST(VenueCrowdingTest, RoomIsKeptForThePcWhenOthersHoldEveryOtherPlace) {
  ServerOptions options = VenueOptions();
  options.max_connections = 8;
  options.connections_kept_for_this_pc = 2;
  ServerHarness harness(options);
  std::vector<std::unique_ptr<Stream>> streams;
  for (const char* guest : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
    for (int i = 0; i < 2; ++i) {
      streams.push_back(std::make_unique<Stream>(harness.port(), guest));
      ASSERT_TRUE(streams.back()->connected()) << guest;
    }
  Stream refused(harness.port(), "127.0.0.6");
  EXPECT_FALSE(refused.connected());
  ExpectThePcIsServed(harness);
}

// The same seen from a real second network: this machine's LAN address is
// not the PC by the default policy (loopback only).
TEST(VenueCrowdingTest, StreamsFromThisMachinesLanAddressLeaveThePcServed) {
  const auto lan = testing::LanAddressOfThisMachine();
  if (!lan) GTEST_SKIP() << "this machine has no address beyond loopback";
  ServerHarness harness(VenueOptions(IsLoopbackAddress));
  std::vector<std::unique_ptr<Stream>> streams;
  for (int i = 0; i < 64; ++i) {
    streams.push_back(std::make_unique<Stream>(harness.port(), *lan, *lan));
    ASSERT_TRUE(streams.back()->connected()) << i;
  }
  EXPECT_EQ(StreamsFrom(harness, *lan), EventStream::kMaxPerAddress);
  ExpectThePcIsServed(harness);
}

}  // namespace
}  // namespace zeb
