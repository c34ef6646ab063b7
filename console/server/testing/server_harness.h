// A real HttpServer on 127.0.0.1 and an ephemeral port, with its loop running
// on a thread of its own, for tests that drive the server over real sockets:
//
//   ServerHarness harness({}, [&](Router& router) { add_voting_routes(router, voting); });
//   auto client = harness.client();
//   EXPECT_EQ(client.get("/api/health").status, 200);
//   harness.on_loop([&] { harness.events().notify("messages", {}); });
//
// Routes are added before the loop starts. After that, touch server state only
// inside on_loop(), which runs on the loop thread and waits.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "common/loop/real_event_loop.h"
#include "console/server/event_stream.h"
#include "console/server/http_server.h"
#include "console/server/router.h"
#include "console/server/testing/test_http_client.h"

namespace zeb::testing {

class ServerHarness {
 public:
  // options.listen defaults here to "127.0.0.1:0".
  explicit ServerHarness(ServerOptions options = {}, const std::function<void(Router&)>& add_routes = {},
                         Millis heartbeat = EventStream::kDefaultHeartbeat);
  ~ServerHarness();
  ServerHarness(const ServerHarness&) = delete;
  ServerHarness& operator=(const ServerHarness&) = delete;

  std::uint16_t port() const { return port_; }
  TestHttpClient client() const { return TestHttpClient(port_); }
  // A client that connects to address and from it, naming it in Host: for a
  // server listening there (or on every address), e.g. this machine's LAN
  // address, where the server sees another device.
  TestHttpClient client_at(const std::string& address) const {
    TestHttpClient client(port_, address);
    client.server_address = address;
    client.local_address = address;
    return client;
  }

  // Runs task on the loop thread and returns when it has run.
  void on_loop(const std::function<void()>& task) { loop_.invoke_and_wait(task); }

  RealEventLoop& loop() { return loop_; }
  HttpServer& server() { return *server_; }
  EventStream& events() { return *events_; }

 private:
  RealEventLoop loop_;
  Router router_;
  std::unique_ptr<EventStream> events_;
  std::unique_ptr<HttpServer> server_;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace zeb::testing
