/*
 * Runs a real HttpServer on its own loop thread for a test. The constructor sets everything up
 * before that thread starts and returns once the loop is running; the destructor takes the server
 * down on the loop, then joins the thread.
 */
#include "console/server/testing/server_harness.h"

#include <future>

namespace zeb::testing {

ServerHarness::ServerHarness(ServerOptions options, const std::function<void(Router&)>& add_routes,
                             Millis heartbeat) {
  // An untouched default becomes port 0, a free port, so tests do not collide.
  if (options.listen == ServerOptions{}.listen) options.listen = "127.0.0.1:0";
  if (add_routes) add_routes(router_);
  events_ = std::make_unique<EventStream>(loop_, heartbeat);
  server_ = std::make_unique<HttpServer>(loop_, router_, *events_, std::move(options));
  server_->start();
  port_ = server_->port();
  std::promise<void> running;
  auto started = running.get_future();
  thread_ = std::thread([this, &running] {
    // Capturing the local promise by reference works because the constructor waits for it below.
    loop_.post([&running] { running.set_value(); });
    loop_.run();
  });
  // From here on the loop thread owns the server.
  started.get();
}

ServerHarness::~ServerHarness() {
  loop_.invoke_and_wait([this] {
    server_->stop();
    // The server goes first, as it was given a reference to the event stream.
    server_.reset();
    events_.reset();
  });
  loop_.quit();
  thread_.join();
}

}  // namespace zeb::testing
