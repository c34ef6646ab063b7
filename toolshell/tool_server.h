// The web page of a small tool: the console's HTTP server on the tool's own
// loop, serving one page of the front end at "/" (web/dist/<page>), its
// assets, the event stream and the tool's routes. A tool serves this PC
// only: its pages send SMS and write the modem settings without a login,
// so a listen address beyond loopback is refused.
//
// REQUIRES: loop thread for everything but the constructor's arguments.
#pragma once

#include <boost/asio/signal_set.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/loop/real_event_loop.h"
#include "console/server/event_stream.h"
#include "console/server/http_server.h"
#include "console/server/router.h"

namespace zeb {

struct ToolPageOptions {
  std::string page;    // file of the built front end, e.g. "bulksender.html"
  std::string listen;  // "HOST:PORT", a loopback host
  std::filesystem::path web_root;  // the built front end; empty: FindToolWebRoot()
  std::function<void(const std::string&)> log_error;
};

class ToolServer {
 public:
  // Throws std::invalid_argument for a listen address that is not
  // HOST:PORT on a loopback host.
  ToolServer(RealEventLoop& loop, ToolPageOptions options);
  ~ToolServer();
  ToolServer(const ToolServer&) = delete;
  ToolServer& operator=(const ToolServer&) = delete;

  // Register the tool's routes here before Start.
  Router& router() { return router_; }
  EventStream& events() { return events_; }

  // Binds and starts serving. Throws std::runtime_error when the address
  // cannot be bound.
  void Start();
  // "http://HOST:PORT" after Start.
  std::string origin() const { return server_->origin(); }

  // Runs the loop until SIGINT, SIGTERM or SIGHUP (its terminal closed); then on_stop runs and the server
  // stops.
  void RunUntilSignal(const std::function<void()>& on_stop);

 private:
  RealEventLoop& loop_;
  ToolPageOptions options_;
  Router router_;
  EventStream events_;
  std::unique_ptr<HttpServer> server_;
  boost::asio::signal_set signals_;
};

// The built front end: explicit, installed beside the program
// (../share/zeb/web), or the source tree's web/dist; empty when none exists.
std::filesystem::path FindToolWebRoot(const std::filesystem::path& explicit_dir);

// The session cookie of a tool's page: "bulksender.html" gives
// "zeb_bulksender_session". Cookies ignore the port, so each program has its
// own name and the console's cookie on the same host stays untouched.
std::string ToolCookieName(std::string_view page);

// Throws std::invalid_argument unless listen is HOST:PORT with a loopback host.
void CheckLoopbackListen(const std::string& listen);

}  // namespace zeb
