// The console's HTTP/1.1 server (Boost.Beast) on the event loop's io_context:
// one thread, keep-alive connections, no locks. Every request passes, in
// order: the Host check (DNS rebinding), the same-origin check for
// state-changing methods (CSRF), the browser session cookie (created on first
// request), the login check on a non-loopback listener, the route's right,
// the JSON body parse; then the route's handler runs. See docs/api.md.
//
// The server registers its own routes in the router it is given:
// GET /api/health, GET/POST /api/login, POST /api/logout, GET /api/events and,
// when static_root is set, the front end's files.
//
// REQUIRES: constructed, started and stopped on the loop thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/loop/real_event_loop.h"
#include "console/server/browser_session.h"
#include "console/server/event_stream.h"
#include "console/server/host_policy.h"
#include "console/server/router.h"

namespace zeb {

struct ServerOptions {
  // "HOST:PORT"; port 0 picks a free port (see HttpServer::port()).
  std::string listen = "127.0.0.1:8080";
  // The built front end (web/dist); empty serves no static files.
  std::filesystem::path static_root;
  // Checks a password typed on the login page. Needed when the listen
  // address is not loopback; without it nobody can log in there.
  std::function<bool(const std::string& password)> check_login;
  // Further Host names to accept (e.g. a DNS name of the venue PC).
  std::vector<std::string> extra_allowed_hosts;
  std::size_t max_body_bytes = 64 * 1024 * 1024;
  // Where the server reports a failed handler or a socket error; stderr when unset.
  std::function<void(const std::string& text)> log_error;
};

class HttpServer {
 public:
  // Throws std::invalid_argument when options.listen is not HOST:PORT.
  HttpServer(RealEventLoop& loop, Router& router, EventStream& events, ServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts accepting. Throws std::runtime_error when the address
  // cannot be bound (e.g. the port is taken).
  void start();
  // Stops accepting and closes open connections.
  void stop();

  // The bound port (after start()).
  std::uint16_t port() const { return port_; }
  // "http://HOST:PORT" after start().
  std::string origin() const;
  bool login_required() const;

  BrowserSessions& sessions() { return sessions_; }

  // One request, after parsing; used by the connections. The answer has its
  // session cookie set when the session is new.
  struct Incoming {
    Method method = Method::Get;
    std::string target;
    HeaderMap headers;
    std::string body;
    std::string remote_address;
  };
  Response handle(const Incoming& incoming);

  class Connection;

 private:
  void accept_next();
  void add_own_routes();
  Response dispatch(const Incoming& incoming, BrowserSession& session);
  Response login(const Request& request);
  void report(const std::string& text) const;

  RealEventLoop& loop_;
  Router& router_;
  EventStream& events_;
  ServerOptions options_;
  ListenAddress listen_;
  std::unique_ptr<HostPolicy> policy_;
  BrowserSessions sessions_;
  std::uint16_t port_ = 0;

  struct Acceptor;
  std::shared_ptr<Acceptor> acceptor_;
  std::vector<std::weak_ptr<Connection>> connections_;

  // Failed logins per remote address: after kLoginAttempts in a row, further
  // tries are refused for kLoginLockout.
  struct LoginFailures {
    int count = 0;
    SteadyTime locked_until{};
  };
  std::map<std::string, LoginFailures> login_failures_;
};

}  // namespace zeb
