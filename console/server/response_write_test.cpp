// Answers of every size leave at network speed on a kept-alive connection:
// an answer written in two pieces waits about 40 ms for the page's delayed
// ACK, so each median here stays far below that on any machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/db/testing/temp_folder.h"
#include "common/tls/certificate_authority.h"
#include "console/server/http_server.h"
#include "console/server/testing/keep_alive_client.h"
#include "console/server/testing/server_harness.h"

namespace zeb {
namespace {
using testing::KeepAliveClient;
using testing::ServerHarness;

constexpr auto kWellBelowAStall = std::chrono::milliseconds(20);
constexpr std::size_t kSizes[] = {1000, 5015, 13700, 138000};

std::string pattern(std::size_t size) {
  std::string text(size, ' ');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

void add_sized_route(Router& router) {
  router.add(Method::Get, "/api/sized", [](const Request& request) {
    return Response::text(pattern(std::stoul(request.param("n"))));
  }, public_route());
}

// Assets of every size, and a route that answers a body of any size.
struct SizedServer {
  explicit SizedServer(ServerOptions options) : harness(with_assets(options), add_sized_route) {}
  ServerOptions& with_assets(ServerOptions& options) {
    std::filesystem::create_directories(root / "assets");
    for (std::size_t size : kSizes) std::ofstream(root / "assets" / file_of(size)) << pattern(size);
    options.static_root = root.path();
    return options;
  }
  static std::string file_of(std::size_t size) { return "f" + std::to_string(size) + ".css"; }
  testing::TempFolder root;
  ServerHarness harness;
};

// The median time of several answers to target on one connection, checking
// each answer's body.
std::chrono::microseconds median_answer(KeepAliveClient& client, const std::string& target,
                                        const std::string& expected) {
  std::vector<std::chrono::microseconds> took;
  for (int i = 0; i < 7; ++i) {
    auto answer = client.get(target);
    EXPECT_EQ(answer.status, 200) << target;
    EXPECT_EQ(answer.body, expected) << target;
    took.push_back(answer.took);
  }
  std::sort(took.begin(), took.end());
  return took[took.size() / 2];
}

void expect_every_size_at_once(KeepAliveClient& client) {
  client.get("/api/health");
  for (std::size_t size : kSizes) {
    const std::string n = std::to_string(size);
    EXPECT_LT(median_answer(client, "/assets/" + SizedServer::file_of(size), pattern(size)), kWellBelowAStall)
        << "file of " << n;
    EXPECT_LT(median_answer(client, "/api/sized?n=" + n, pattern(size)), kWellBelowAStall) << "body of " << n;
  }
}

TEST(ResponseWriteTest, FilesAndBodiesOfEverySizeAnswerAtOnceOnAReusedConnection) {
  SizedServer server({});
  KeepAliveClient client(server.harness.port());
  expect_every_size_at_once(client);
}

TEST(ResponseWriteTest, AnswersOverTlsAlsoLeaveAtOnce) {
  testing::TempFolder home;
  LocalAuthority authority = EnsureLocalAuthority(home / "TLS", MachineNames{{"localhost"}, {"127.0.0.1"}});
  ServerOptions options;
  options.listen = "127.0.0.1:0";
  options.also_listen = {"0.0.0.0:0"};
  options.tls = authority.server;
  SizedServer server(options);
  KeepAliveClient client(server.harness.server().port(1), authority.ca_pem);
  expect_every_size_at_once(client);
}

}  // namespace
}  // namespace zeb
