#include "console/server/connection_limits.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/server/testing/raw_socket_client.h"
#include "console/server/testing/server_harness.h"

namespace zeb {
namespace {

using testing::RawSocketClient;
using testing::ServerHarness;
using testing::TestHttpClient;

// A connection that sends nothing, from a loopback address of its own, made
// with as little as possible: one file handle, no event loop.
class IdleConnection {
 public:
  // fd() < 0 when no handle was left.
  IdleConnection(std::uint16_t port, const char* from) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (fd_ < 0) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~IdleConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  IdleConnection(const IdleConnection&) = delete;
  IdleConnection& operator=(const IdleConnection&) = delete;

  int fd() const { return fd_; }
  // True once the server has closed it; waits at most limit.
  bool closed_by_server(std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) const {
    pollfd entry{fd_, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(limit.count())) != 1) return false;
    char byte;
    return ::recv(fd_, &byte, 1, MSG_DONTWAIT) <= 0;
  }

 private:
  int fd_;
};

// Waits (bounded) until the server's state satisfies done.
bool on_loop_until(ServerHarness& harness, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool met = false;
  while (!met && std::chrono::steady_clock::now() < deadline) harness.on_loop([&] { met = done(); });
  return met;
}

std::string raw_get(const std::string& target, std::uint16_t port) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
}

struct CapturedLog {
  std::vector<std::string> lines;  // loop thread
  ServerOptions options(std::size_t max_total, std::size_t max_per_address) {
    ServerOptions o;
    o.max_connections = max_total;
    o.max_connections_per_address = max_per_address;
    o.connections_kept_for_this_pc = 0;
    o.is_this_pc = [](std::string_view address) { return address == "127.0.0.1"; };
    o.log_error = [this](const std::string& line) { lines.push_back(line); };
    return o;
  }
};

TEST(ConnectionLimitsTest, CapsPerAddressAndInAllAndMakesRoomFromIdleConnections) {
  CapturedLog log;
  ServerHarness harness(log.options(6, 3));
  auto from = [&](const std::string& address) {
    std::size_t n = 0;
    harness.on_loop([&] { n = harness.server().connection_limits().from(address); });
    return n;
  };

  // A fourth and fifth idle connection from one address take the places of
  // the two that have waited longest.
  std::vector<std::unique_ptr<IdleConnection>> idle;
  for (int i = 0; i < 5; ++i) {
    idle.push_back(std::make_unique<IdleConnection>(harness.port(), "127.0.0.2"));
    ASSERT_GE(idle.back()->fd(), 0);
    ASSERT_TRUE(on_loop_until(harness, [&] { return harness.server().connection_limits().from("127.0.0.2") ==
                                                    std::min<std::size_t>(i + 1, 3); }));
  }
  EXPECT_TRUE(idle[0]->closed_by_server());
  EXPECT_TRUE(idle[1]->closed_by_server());
  EXPECT_FALSE(idle[2]->closed_by_server(std::chrono::milliseconds(0)));

  // Event streams count, and are never closed to make room.
  std::vector<std::unique_ptr<RawSocketClient>> pages;
  for (int i = 0; i < 3; ++i) {
    pages.push_back(std::make_unique<RawSocketClient>(harness.port(), "127.0.0.3"));
    pages.back()->send(raw_get("/api/events", harness.port()));
    ASSERT_TRUE(pages.back()->read_until_contains("retry: 2000")) << pages.back()->received();
  }
  EXPECT_EQ(from("127.0.0.3"), 3u);
  RawSocketClient fourth_page(harness.port(), "127.0.0.3");
  fourth_page.send(raw_get("/api/events", harness.port()));
  EXPECT_FALSE(fourth_page.read_until_contains("retry: 2000"));
  EXPECT_TRUE(fourth_page.closed());

  // Full in all: the PC's own browser takes the place of the idle connection
  // that has waited longest.
  TestHttpClient browser = harness.client();
  EXPECT_EQ(browser.get("/api/health").status, 200);
  EXPECT_TRUE(idle[2]->closed_by_server());
  EXPECT_EQ(from("127.0.0.2"), 2u);

  // A page that goes gives its place back.
  pages.clear();
  ASSERT_TRUE(on_loop_until(harness, [&] { return harness.server().connection_limits().from("127.0.0.3") == 0; }));

  harness.on_loop([&] {
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("refused a connection from 127.0.0.3: 3 open from that address", 0), 0u)
        << log.lines[0];
  });
}

// The process's file-handle limit, lowered for one test and restored after;
// the handles it takes to fill the process up are closed first.
class LoweredFileLimit {
 public:
  explicit LoweredFileLimit(int headroom) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    rlimit lowered = saved_;
    lowered.rlim_cur = static_cast<rlim_t>(highest + 1 + headroom);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~LoweredFileLimit() {
    free_all();
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  LoweredFileLimit(const LoweredFileLimit&) = delete;
  LoweredFileLimit& operator=(const LoweredFileLimit&) = delete;

  // Takes every handle still free.
  void use_up() {
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) taken_.push_back(fd);
    ASSERT_EQ(errno, EMFILE);
  }
  void free_one() {
    ::close(taken_.back());
    taken_.pop_back();
  }
  void free_all() {
    for (int fd : taken_) ::close(fd);
    taken_.clear();
  }

 private:
  rlimit saved_{};
  std::vector<int> taken_;
};

// Out of file handles, the server pauses accepting instead of spinning on
// the error, writes it once, and answers again as soon as handles are free,
// while more connections than its cap keep coming.
TEST(ConnectionLimitsTest, OutOfFileHandlesTheServerPausesWritesOnceAndRecovers) {
  CapturedLog log;
  ServerHarness harness(log.options(8, 8));
  LoweredFileLimit limit(64);

  std::vector<std::unique_ptr<IdleConnection>> flood;
  for (int i = 0; i < 20; ++i) {
    flood.push_back(std::make_unique<IdleConnection>(harness.port(), "127.0.0.2"));
    ASSERT_GE(flood.back()->fd(), 0) << i;
  }
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(flood[i]->closed_by_server()) << "made room: " << i;
  harness.on_loop([&] { EXPECT_EQ(harness.server().connection_limits().total(), 8u); });

  // The process is full; one more connection waits to be accepted.
  limit.use_up();
  limit.free_one();
  flood.push_back(std::make_unique<IdleConnection>(harness.port(), "127.0.0.2"));
  ASSERT_GE(flood.back()->fd(), 0);
  ASSERT_TRUE(on_loop_until(harness, [&] { return !log.lines.empty(); }));

  limit.free_all();
  TestHttpClient browser = harness.client();
  EXPECT_EQ(browser.get("/api/health").status, 200);
  EXPECT_TRUE(flood[12]->closed_by_server()) << "the waiting connection was accepted and made room too";

  harness.on_loop([&] {
    ASSERT_EQ(log.lines.size(), 1u) << log.lines.back();
    EXPECT_EQ(log.lines[0], "accept - Too many open files (more like it are counted, not written)");
    EXPECT_LE(harness.server().connection_limits().total(), 8u);
  });
}

}  // namespace
}  // namespace zeb
