// The console's HTTP/1.1 server (Boost.Beast) on the event loop's io_context:
// one thread, keep-alive connections, no locks. Every request passes, in
// order: the Host check (DNS rebinding), the same-origin check for
// state-changing methods (CSRF), the route lookup, the browser session cookie
// (a session is created for a console route, never for a public one), the
// login check on a non-loopback listener, the route's right, the JSON body
// parse; then the route's handler runs. See docs/api.md.
//
// It may listen on several addresses. Given a TLS identity, every listener
// on a non-loopback address serves HTTPS only (plain HTTP there is answered
// with a redirect to https) and its session cookies carry Secure; loopback
// stays plain HTTP.
//
// Open connections, the event stream's included, are capped per listener,
// in all and per client address, with room always kept for the PC itself
// (ServerOptions::is_this_pc): other addresses cannot crowd out the
// operator's console and its output screen. A new connection beyond a cap
// takes the place of the connection that has waited longest for its next
// request (of that address, or for the cap in all of any, though never the
// PC's for another address), or is closed when none waits. Event streams
// from other addresses have caps of their own (EventStream). A failing accept (out
// of file handles) is tried again after a growing pause and written to the
// error log once per burst.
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
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

#include "common/loop/real_event_loop.h"
#include "common/loop/timer.h"
#include "common/tls/certificate_authority.h"
#include "console/server/browser_session.h"
#include "console/server/burst_report.h"
#include "console/server/connection_limits.h"
#include "console/server/event_stream.h"
#include "console/server/host_policy.h"
#include "console/server/password_checks.h"
#include "console/server/router.h"
#include "console/server/this_pc.h"

namespace zeb {

struct ServerOptions {
  // "HOST:PORT"; port 0 picks a free port (see HttpServer::port()).
  std::string listen = "127.0.0.1:8080";
  // Further listeners, "HOST:PORT" each (the venue network's).
  std::vector<std::string> also_listen;
  // What non-loopback listeners serve HTTPS with; unset, they serve plain HTTP.
  std::optional<TlsIdentity> tls;
  // The built front end (web/dist); empty serves no static files.
  std::filesystem::path static_root;
  // Makes, on the loop thread, the check of a password typed on the login
  // page, which then runs on a worker (see PasswordChecks). Needed when the
  // listen address is not loopback; without it nobody can log in there.
  std::function<PasswordCheck(const std::string& password, bool from_this_pc)> check_login;
  // Which peers are the venue PC itself (Request::from_this_pc).
  ThisPcPolicy is_this_pc = IsLoopbackAddress;
  std::size_t max_sessions = 1000;
  // The session cookie's name. Cookies ignore the port, so each program of
  // the suite has its own, and one program's page never overwrites another's.
  std::string cookie_name = "zeb_session";
  // Caps on open connections. start() lowers max_connections to what the
  // process's file-handle limit leaves room for.
  std::size_t max_connections = 256;
  std::size_t max_connections_per_address = 64;
  // Of max_connections, what other addresses can never take from the PC.
  std::size_t connections_kept_for_this_pc = 32;
  // Further Host names to accept (e.g. a DNS name of the venue PC).
  std::vector<std::string> extra_allowed_hosts;
  std::size_t max_body_bytes = 64 * 1024 * 1024;
  // Where the server reports a failed handler or a socket error; stderr when unset.
  std::function<void(const std::string& text)> log_error;
};

class HttpServer {
 public:
  // Throws std::invalid_argument when a listen address is not HOST:PORT, and
  // std::runtime_error when options.tls does not load.
  HttpServer(RealEventLoop& loop, Router& router, EventStream& events, ServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts accepting. Throws std::runtime_error when the address
  // cannot be bound (e.g. the port is taken).
  void start();
  // Stops accepting and closes open connections.
  void stop();

  // The bound port of a listener (0: options.listen; then also_listen in
  // order), after start().
  std::uint16_t port(std::size_t listener = 0) const;
  // "http://HOST:PORT" (https on a TLS listener) after start().
  std::string origin(std::size_t listener = 0) const;
  bool serves_tls(std::size_t listener = 0) const;
  std::size_t listener_count() const { return listeners_.size(); }
  // Of options.listen: pages there must log in.
  bool login_required() const;

  BrowserSessions& sessions() { return sessions_; }
  const ConnectionLimits& connection_limits(std::size_t listener = 0) const;
  PasswordChecks& password_checks() { return password_checks_; }

  // One request, after parsing; used by the connections. reply gets the
  // answer, at once or later (Response::later), with its session cookie set
  // when the session is new.
  struct Incoming {
    Method method = Method::Get;
    std::string target;
    HeaderMap headers;
    std::string body;
    std::string remote_address;
    std::size_t listener = 0;
  };
  void handle(const Incoming& incoming, std::function<void(Response)> reply);
  // The answer to plain HTTP on a TLS listener: the same target over https
  // when the Host is ours, else 400.
  Response redirect_to_https(const Incoming& incoming) const;
  // A public route marked plain_http_too: answered as usual over plain HTTP.
  bool open_over_plain_http(const Incoming& incoming) const;

  class Connection;

 private:
  struct Listener;
  void accept_next(Listener& listener);
  void admit(boost::asio::ip::tcp::socket socket, std::size_t listener);
  // Closes the open connection of listener that has waited longest for its
  // next request, of address only unless empty, and not the PC's when
  // others_only; false when none waits.
  bool close_longest_waiting(std::size_t listener, const std::string& address, bool others_only);
  bool is_this_pc(const std::string& address) const;
  void add_own_routes();
  // The answer to incoming, perhaps Kind::Later; what names the request in
  // the error log, new_cookie is set when a session was created for it.
  Response respond(const Incoming& incoming, std::string& what, std::optional<std::string>& new_cookie);
  // What step returns, or the answer to what it threw.
  Response guarded(const std::string& what, const std::function<Response()>& step) const;
  Response login(const Request& request);
  bool login_required(std::size_t listener) const;
  bool login_required(const Request& request) const;
  void report(const std::string& text) const;

  RealEventLoop& loop_;
  Router& router_;
  EventStream& events_;
  ServerOptions options_;
  // Every password typed into a page is checked here (Request::password_checks),
  // so one lock-out per address covers the login and the engine's prompts.
  PasswordChecks password_checks_;
  BrowserSessions sessions_;

  struct Acceptor;
  std::vector<std::unique_ptr<Listener>> listeners_;
  struct TlsContext;
  std::unique_ptr<TlsContext> tls_;
  std::vector<std::weak_ptr<Connection>> connections_;
  Timer accept_retry_;
  Millis accept_pause_;
  BurstReport accept_failures_;
  BurstReport refusals_;
};

}  // namespace zeb
