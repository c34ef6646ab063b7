/*
 * Listens on the configured addresses, decides which connections get in and takes each request
 * through its checks before the route's handler runs. The constructor reads the options, loads the
 * certificate and adds the server's own routes; start() opens the sockets and makes each
 * listener's host policy and limits, which request handling needs. From there accept_next() feeds
 * admit(), which starts a Connection; that calls handle(), which runs respond() and finishes the
 * answer now or later. Sessions, password checks and routes are shared by the listeners, while
 * policy, limits and the use of TLS belong to each one. stop() ends accepting, connections and
 * event streams.
 */
#include "console/server/http_server.h"

#include <sys/resource.h>

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <cctype>
#include <iostream>
#include <stdexcept>

#include "common/net/port_holder.h"
#include "console/server/failure_answer.h"
#include "console/server/http_connection.h"
#include "console/server/static_files.h"
#include "console/server/url_decoding.h"

namespace zeb {
namespace {

constexpr const char* kTls12Ciphers =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";
// Browsers that once reached a TLS listener keep to https for a year.
constexpr const char* kStrictTransportSecurity = "max-age=31536000";
// A failing accept is tried again after a pause that doubles up to the longest.
constexpr Millis kFirstAcceptPause{100};
// Successive failures wait 100, 200, 400, 800, 1600 and then 2000 ms each time; one successful
// accept goes back to 100.
constexpr Millis kLongestAcceptPause{2000};

// As many connections as the file-handle limit leaves room for: each may
// hold a second handle (a file it sends), and the rest of the program needs
// some of its own.
std::size_t connections_the_file_limit_allows(std::size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  constexpr rlim_t kKeptForTheRest = 64;
  // With a limit of 1024 handles there is room for (1024 - 64) / 2 = 480 connections. The
  // comparison keeps the unsigned subtraction from wrapping when the limit is 64 or less.
  const rlim_t room = limit.rlim_cur > kKeptForTheRest ? (limit.rlim_cur - kKeptForTheRest) / 2 : 0;
  // At least 8 are allowed however low the limit, unless fewer are wanted.
  return std::min<std::size_t>(wanted, std::max<rlim_t>(room, 8));
}

// Walks the "a=1; b=2" list pair by pair and returns the first value whose name matches exactly,
// so looking for "id" does not find "sid=5". The value is returned as it stands, without unquoting
// or decoding.
std::optional<std::string> cookie_value(const HeaderMap& headers, std::string_view name) {
  auto it = headers.find("Cookie");
  if (it == headers.end()) return std::nullopt;
  std::string_view rest = it->second;
  while (!rest.empty()) {
    auto semicolon = rest.find(';');
    std::string_view pair = rest.substr(0, semicolon);
    // After the last pair there is no semicolon and rest becomes empty, which ends the loop.
    rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    auto eq = pair.find('=');
    if (eq != std::string_view::npos && pair.substr(0, eq) == name) return std::string(pair.substr(eq + 1));
  }
  return std::nullopt;
}

// No Max-Age or Expires, so the browser keeps the cookie only for its own session. Secure is set
// just for TLS listeners, because a browser may not keep or send back such a cookie over plain
// HTTP.
std::string session_cookie(const std::string& name, const std::string& id, bool secure) {
  return name + "=" + id + "; HttpOnly; SameSite=Strict; Path=/" +
         (secure ? "; Secure" : "");
}

// Called from the constructor, so a malformed address stops the server before any socket is
// opened.
ListenAddress parsed_listen_address(const std::string& text) {
  auto listen = parse_listen_address(text);
  if (!listen) throw std::invalid_argument("listen address must be HOST:PORT: " + text);
  return *listen;
}

// REQUIRES: host is an IP address; make_address() throws for a name.
bool is_loopback(const std::string& host) { return boost::asio::ip::make_address(host).is_loopback(); }

// The view points into headers and is good only as long as they are.
std::optional<std::string_view> header_view(const HeaderMap& headers, std::string_view name) {
  auto it = headers.find(name);
  if (it == headers.end()) return std::nullopt;
  return std::string_view(it->second);
}

// Compares the start only, in lower case, so "Application/JSON; charset=utf-8" counts as well.
bool is_json(const HeaderMap& headers) {
  auto type = header_view(headers, "Content-Type");
  if (!type) return false;
  std::string lowered(*type);
  for (auto& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered.rfind("application/json", 0) == 0;
}

}  // namespace

// Held by shared_ptr so that a pending accept can watch it through a weak one: once the server
// lets go, the completion knows it must not touch the server.
struct HttpServer::Acceptor {
  explicit Acceptor(boost::asio::io_context& io) : acceptor(io) {}
  boost::asio::ip::tcp::acceptor acceptor;
};

// One configured address. index is its place in listeners_, and connections and requests carry
// that number to find their way back. port is the one really bound, which differs from
// address.port when that is 0 and the system chooses.
struct HttpServer::Listener {
  std::size_t index = 0;
  std::string text;  // as configured
  ListenAddress address;
  bool tls = false;
  std::uint16_t port = 0;
  std::unique_ptr<HostPolicy> policy;  // after start()
  std::unique_ptr<ConnectionLimits> limits;  // after start()
  std::shared_ptr<Acceptor> acceptor;
  bool accept_paused = false;
};

// One context serves all TLS listeners. Connections keep a plain pointer to it.
struct HttpServer::TlsContext {
  boost::asio::ssl::context context{boost::asio::ssl::context::tls_server};
};

// Opens no socket. Bad caps, addresses or TLS material throw here, so a server that was built has
// usable settings and needs only start().
HttpServer::HttpServer(RealEventLoop& loop, Router& router, EventStream& events, ServerOptions options)
    : loop_(loop),
      router_(router),
      events_(events),
      options_(std::move(options)),
      password_checks_(loop),
      sessions_(options_.max_sessions),
      accept_retry_(loop, kFirstAcceptPause),
      accept_pause_(kFirstAcceptPause),
      accept_failures_("accept", [this](const std::string& line) { report(line); }),
      refusals_("refused", [this](const std::string& line) { report(line); }) {
  if (options_.max_connections == 0 || options_.max_connections_per_address == 0)
    throw std::invalid_argument("connection caps must be at least 1");
  if (options_.tls) {
    tls_ = std::make_unique<TlsContext>();
    auto& context = tls_->context;
    // TLS 1.2 and newer; what every browser of the last years speaks.
    SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
    context.set_options(boost::asio::ssl::context::default_workarounds | boost::asio::ssl::context::single_dh_use);
    // TLS 1.2 with forward secrecy and authenticated encryption only (TLS 1.3's are all so).
    SSL_CTX_set_cipher_list(context.native_handle(), kTls12Ciphers);
    boost::system::error_code error;
    // The certificate goes in before the key, so OpenSSL can compare the two and a key that
    // belongs to another certificate fails here, not at the first handshake.
    context.use_certificate_chain(boost::asio::buffer(options_.tls->certificate_chain_pem), error);
    if (!error)
      context.use_private_key(boost::asio::buffer(options_.tls->private_key_pem), boost::asio::ssl::context::pem,
                              error);
    if (error) throw std::runtime_error("the TLS certificate or key does not load: " + error.message());
  }
  // The main address is always listener 0, which is the one login_required() without an argument
  // asks about.
  std::vector<std::string> texts{options_.listen};
  texts.insert(texts.end(), options_.also_listen.begin(), options_.also_listen.end());
  for (const auto& text : texts) {
    auto listener = std::make_unique<Listener>();
    listener->index = listeners_.size();
    listener->text = text;
    listener->address = parsed_listen_address(text);
    // Loopback listeners stay on plain HTTP even when a certificate is configured, since their
    // traffic does not leave the machine.
    listener->tls = tls_ && !is_loopback(listener->address.host);
    listeners_.push_back(std::move(listener));
  }
  add_own_routes();
}

HttpServer::~HttpServer() { stop(); }

// These routes are public because they must work before a login, or for a browser without one. The
// handlers that capture this rely on the server outliving its use by the router.
void HttpServer::add_own_routes() {
  // Over plain HTTP too: a health check need not trust the certificate.
  RouteRules health_rules = public_route();
  health_rules.plain_http_too = true;
  router_.add(Method::Get, "/api/health", [](const Request&) { return Response::json({{"ok", true}}); },
              health_rules);
  router_.add(Method::Get, "/api/events", [](const Request&) { return Response::event_stream(); },
              public_route());
  router_.add(
      Method::Get, "/api/login",
      [this](const Request& request) {
        // A public route still gets the browser's kept session if its cookie names one; otherwise
        // this is a temporary one that is neither logged in nor paired. Where no login is required
        // logged_in is reported as true, so the page need not know the difference.
        const auto& session = request.browser_session();
        // What the login takes: the master password only at the PC itself.
        nlohmann::json passwords = {"system", "manager"};
        if (request.from_this_pc) passwords.push_back("master");
        return Response::json({{"login_required", login_required(request)},
                               {"logged_in", session.logged_in() || !login_required(request)},
                               {"paired", session.paired()},
                               {"rights", session.rights()},
                               {"passwords", passwords}});
      },
      public_route());
  router_.add(Method::Post, "/api/login", [this](const Request& request) { return login(request); },
              public_route());
  // The session itself stays under the same id; only its login, pairing and rights are taken away.
  router_.add(
      Method::Post, "/api/logout",
      [](const Request& request) {
        request.browser_session().set_logged_in(false);
        request.browser_session().set_paired(false);
        request.browser_session().revoke_all();
        return Response::json({{"ok", true}});
      },
      public_route());
  if (!options_.static_root.empty()) add_static_routes(router_, options_.static_root);
}

// Works in three passes: bind every address, share out the limits, then begin to accept. Accepting
// comes last because admit() needs the limits and requests need the policy, which do not exist
// before.
void HttpServer::start() {
  namespace ip = boost::asio::ip;
  for (auto& listener : listeners_) {
    auto acceptor_holder = std::make_shared<Acceptor>(loop_.io());
    boost::system::error_code error;
    ip::tcp::endpoint endpoint(ip::make_address(listener->address.host), listener->address.port);
    auto& acceptor = acceptor_holder->acceptor;
    acceptor.open(endpoint.protocol(), error);
    // Lets a restarted server bind its port again while old connections on it are still winding
    // down.
    if (!error) acceptor.set_option(ip::tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
    if (error) {
      // All or nothing: one address that fails also closes those opened before it.
      stop();
      // Taken: say by whom, so the operator knows what to close.
      const std::string holder =
          error == boost::asio::error::address_in_use ? PortHolderNote(listener->address.port) : std::string();
      throw std::runtime_error("cannot listen on " + listener->text + ": " + error.message() + holder);
    }
    listener->acceptor = std::move(acceptor_holder);
    // Asked of the socket, since a configured port of 0 is replaced by a free one. The policy
    // needs the real port because it compares Host values with their port.
    listener->port = acceptor.local_endpoint().port();
    listener->policy =
        std::make_unique<HostPolicy>(listener->address.host, listener->port, options_.extra_allowed_hosts, listener->tls);
  }
  // The file handles are shared out among the listeners.
  const std::size_t allowed = connections_the_file_limit_allows(options_.max_connections * listeners_.size());
  for (auto& listener : listeners_)
    listener->limits = std::make_unique<ConnectionLimits>(
        std::max<std::size_t>(std::min(options_.max_connections, allowed / listeners_.size()), 1),
        options_.max_connections_per_address, options_.connections_kept_for_this_pc);
  // One timer serves all listeners. It is stopped first, so it runs again only if an accept fails
  // once more, and only listeners marked as paused are resumed: the others still have an accept
  // pending.
  accept_retry_.set_handler([this] {
    accept_retry_.stop();
    for (auto& listener : listeners_)
      if (listener->acceptor && listener->accept_paused) {
        listener->accept_paused = false;
        accept_next(*listener);
      }
  });
  for (auto& listener : listeners_) accept_next(*listener);
}

// May run more than once: after a failed start(), when called directly, and from the destructor.
// Dropping each acceptor expires the weak pointers that late completions check, and close()
// detaches the connections, so neither reaches the server afterwards.
void HttpServer::stop() {
  accept_retry_.stop();
  for (auto& listener : listeners_) {
    if (!listener->acceptor) continue;
    boost::system::error_code ignored;
    listener->acceptor->acceptor.close(ignored);
    listener->acceptor.reset();
  }
  for (auto& weak : connections_)
    if (auto connection = weak.lock()) connection->close();
  connections_.clear();
  events_.close_all();
}

// 0 for an unknown index and before start() has bound the address.
std::uint16_t HttpServer::port(std::size_t listener) const {
  return listener < listeners_.size() ? listeners_[listener]->port : 0;
}

std::string HttpServer::origin(std::size_t listener) const {
  return listener < listeners_.size() && listeners_[listener]->policy ? listeners_[listener]->policy->origin()
                                                                      : std::string();
}

bool HttpServer::serves_tls(std::size_t listener) const {
  return listener < listeners_.size() && listeners_[listener]->tls;
}

bool HttpServer::login_required() const { return login_required(0); }

// A login is needed on listeners that are not loopback. The policy exists only after start();
// before that the answer is false.
bool HttpServer::login_required(std::size_t listener) const {
  return listener < listeners_.size() && listeners_[listener]->policy && !listeners_[listener]->policy->loopback();
}

bool HttpServer::login_required(const Request& request) const { return login_required(request.listener); }

// Keeps one accept pending per listener; each success starts the next one. The plain pointer to
// the listener holds because listeners_ owns each by pointer and alive is checked before it is
// used.
void HttpServer::accept_next(Listener& listener) {
  // The weak pointer tells a late completion that the server has stopped (and
  // may be gone) without touching it.
  std::weak_ptr<Acceptor> alive = listener.acceptor;
  Listener* where = &listener;
  listener.acceptor->acceptor.async_accept([this, alive, where](const boost::system::error_code& error,
                                                                boost::asio::ip::tcp::socket socket) {
    if (error == boost::asio::error::operation_aborted || alive.expired()) return;
    const SteadyTime now = loop_.steady_now();
    if (error) {
      // Out of file handles the same error comes back at once, for as long
      // as the waiting connection stays queued: pause until handles are freed.
      accept_failures_.failed(now, "accept - " + error.message());
      where->accept_paused = true;
      // This failure waits the current pause, and the doubled one is kept for the next. No new
      // accept is started here; the retry handler does that.
      accept_retry_.set_interval(accept_pause_);
      accept_retry_.start();
      accept_pause_ = std::min(accept_pause_ * 2, kLongestAcceptPause);
      return;
    }
    accept_pause_ = kFirstAcceptPause;
    accept_failures_.succeeded(now);
    admit(std::move(socket), where->index);
    accept_next(*where);
  });
}

// Finds the new socket a place, if need be by closing an idle connection, or closes it. The
// Connection then keeps itself alive through its pending operations; the server holds only a weak
// pointer.
void HttpServer::admit(boost::asio::ip::tcp::socket socket, std::size_t listener) {
  boost::system::error_code error;
  const auto remote = socket.remote_endpoint(error);
  if (error) return;  // the peer has gone already
  const std::string address = remote.address().to_string();
  const bool this_pc = is_this_pc(address);
  // Nothing reports the end of a connection to this list, so the dead entries are swept out
  // whenever a new one arrives.
  std::erase_if(connections_, [](const auto& weak) { return weak.expired(); });

  ConnectionLimits& limits = *listeners_[listener]->limits;
  using Room = ConnectionLimits::Room;
  Room room = limits.room_for(address, this_pc);
  // If the address has used up its share, only closing one from that address helps; if the
  // listener is full, any will do. A newcomer from elsewhere may not push out a connection of this
  // PC. Room is asked for again because closing one need not be enough.
  if (room != Room::kYes &&
      close_longest_waiting(listener, room == Room::kNoneForAddress ? address : std::string(), !this_pc))
    room = limits.room_for(address, this_pc);
  const SteadyTime now = loop_.steady_now();
  if (room != Room::kYes) {
    refusals_.failed(now, "refused a connection from " + address + ": " +
                              (room == Room::kNoneForAddress
                                   ? std::to_string(limits.from(address)) + " open from that address"
                                   : std::to_string(limits.total()) + " open in all"));
    socket.close(error);
    return;
  }
  refusals_.succeeded(now);
  // take() counts the place as used and hands it over as a slot, so the count follows the
  // connection's life.
  auto connection = std::make_shared<Connection>(*this, std::move(socket), limits.take(address, this_pc), address,
                                                 listener, listeners_[listener]->tls ? &tls_->context : nullptr);
  connections_.push_back(connection);
  connection->start();
}

// Considers only connections between requests, so no running request or answer is cut off. An
// empty address means any address. close() gives the place back at once, so the caller can ask for
// room again straight away.
bool HttpServer::close_longest_waiting(std::size_t listener, const std::string& address, bool others_only) {
  std::shared_ptr<Connection> longest;
  for (const auto& weak : connections_) {
    auto connection = weak.lock();
    if (!connection || !connection->waiting() || connection->listener() != listener) continue;
    if (!address.empty() && connection->address() != address) continue;
    if (others_only && is_this_pc(connection->address())) continue;
    if (!longest || connection->waiting_since() < longest->waiting_since()) longest = connection;
  }
  if (!longest) return false;
  longest->close();
  return true;
}

// Without the callback no address counts as this PC.
bool HttpServer::is_this_pc(const std::string& address) const {
  return options_.is_this_pc && options_.is_this_pc(address);
}

// REQUIRES: start() has run, as the limits do not exist earlier. An unknown index throws.
const ConnectionLimits& HttpServer::connection_limits(std::size_t listener) const {
  return *listeners_.at(listener)->limits;
}

// Wraps reply so that immediate and later answers get the same closing headers, then either
// finishes at once or starts the later work. The wrapper owns copies of what it needs, since
// incoming may be gone when a later answer arrives.
void HttpServer::handle(const Incoming& incoming, std::function<void(Response)> reply) {
  std::string what;
  std::optional<std::string> new_cookie;
  Response response = respond(incoming, what, new_cookie);
  const bool tls = listeners_.at(incoming.listener)->tls;
  auto finish = [new_cookie = std::move(new_cookie), reply = std::move(reply), tls,
                 cookie_prefix = options_.cookie_name + "="](Response answer) {
    if (tls) answer.headers.emplace_back("Strict-Transport-Security", kStrictTransportSecurity);
    // A handler that set the session cookie itself, as login does, wins over the one respond()
    // prepared; two cookies of the same name would leave the browser with whichever came last.
    const bool cookie_set =
        std::any_of(answer.headers.begin(), answer.headers.end(), [&cookie_prefix](const auto& header) {
          return header.first == "Set-Cookie" && header.second.rfind(cookie_prefix, 0) == 0;
        });
    if (new_cookie && !cookie_set) answer.headers.emplace_back("Set-Cookie", *new_cookie);
    reply(std::move(answer));
  };
  if (response.kind != Response::Kind::Later) return finish(std::move(response));
  LaterAnswer answer(std::move(finish));
  // Starting the later work can throw too. The empty Later response only marks a good start; any
  // other kind is the answer to an exception and is sent in place of the one that will not come.
  Response failure = guarded(what, [&] {
    response.start_later(answer);
    return Response::later(nullptr);
  });
  if (failure.kind != Response::Kind::Later) answer(std::move(failure));
}

// The checks run from cheap and general to specific: host, origin, target, route, login, pairing,
// right, body. An early return leaves what empty, as no handler has run. new_cookie is filled when
// a session is created, even if a later check refuses the request.
Response HttpServer::respond(const Incoming& incoming, std::string& what, std::optional<std::string>& new_cookie) {
  const Listener& listener = *listeners_.at(incoming.listener);
  const HostPolicy& policy = *listener.policy;
  auto host = header_view(incoming.headers, "Host");
  // A request without a Host header is refused like one with a foreign name.
  if (!host || !policy.host_allowed(*host)) return Response::error(403, "host not allowed");
  if (changes_state(incoming.method) &&
      !policy.same_origin(*host, header_view(incoming.headers, "Origin"), header_view(incoming.headers, "Referer")))
    return Response::error(403, "cross-origin request refused");
  const bool needs_login = login_required(listener.index);
  const bool secure = listener.tls;

  auto target = parse_target(incoming.target);
  if (!target) return Response::error(400, "bad request target");
  auto match = router_.find(incoming.method, target->path);
  // 405 when the path exists for another method, 404 when it does not exist at all.
  if (!match.route) return match.path_known ? Response::error(405, "method not allowed") : Response::error(404, "not found");
  const Route& route = *match.route;
  const bool api = target->path.rfind("/api/", 0) == 0;
  const bool console = route.rules.access == Access::Console;

  const SteadyTime now = loop_.steady_now();
  // A shared pointer, because a handler may remove this very session from the store, as
  // start_logged_in_session does, while request.session still points to it.
  std::shared_ptr<BrowserSession> session;
  bool renewed_meanwhile = false;
  if (auto id = cookie_value(incoming.headers, options_.cookie_name)) {
    if (BrowserSession* known = sessions_.find(*id)) session = known->shared_from_this();
    else renewed_meanwhile = sessions_.retired(*id);
  }
  if (session) {
    session->touch(now);
  } else if (console && !needs_login && !renewed_meanwhile) {
    // Only a console page or call needs a session kept: it may unlock a panel.
    session = sessions_.create(now);
    // create() may give none; then no cookie is sent and the request goes on with a temporary
    // session.
    if (session) new_cookie = session_cookie(options_.cookie_name, session->id(), secure);
  }
  if (console && needs_login && !(session && session->logged_in()))
    return api ? Response::error(401, "login required") : Response::redirect("/login");
  // Served without keeping a session: a public route, or every kept one is in use.
  if (!session) session = std::make_shared<BrowserSession>(random_session_id());
  // A paired device is logged in, yet it reaches only the console paths opened to such devices.
  if (console && session->paired() && !router_.open_to_paired_devices(target->path))
    return Response::error(403, "locked");
  // Applies to public routes as well; an empty right asks for nothing.
  if (!route.rules.right.empty() && !session->has_right(route.rules.right)) return Response::error(403, "locked");

  Request request;
  request.method = incoming.method;
  // The path and query are moved out of target, so code below must use the request instead.
  request.path = std::move(target->path);
  request.path_rest = std::move(match.path_rest);
  request.query = std::move(target->query);
  request.headers = incoming.headers;
  request.raw_body = incoming.body;
  request.remote_address = incoming.remote_address;
  request.from_this_pc = is_this_pc(incoming.remote_address);
  request.session = session.get();
  request.password_checks = &password_checks_;
  request.listener = listener.index;
  // Built from the name the browser used, which the policy has already accepted, so links made
  // from it lead back to the same address.
  request.origin = (secure ? "https://" : "http://") + std::string(*host);
  request.sessions = &sessions_;
  // This and the two functions after it copy the id and the secure flag, so they do not depend on
  // the request. Each returns the cookie text, which the caller must put into its answer as
  // Set-Cookie.
  request.start_logged_in_session = [this, old_id = session->id(), secure] {
    BrowserSession& fresh = sessions_.create_logged_in(loop_.steady_now());
    sessions_.remove(old_id);
    return session_cookie(options_.cookie_name, fresh.id(), secure);
  };
  request.renew_session = [this, id = session->id(), secure] {
    const std::string fresh = sessions_.renew(id);
    // An empty id means nothing was renewed; it is passed on as it is, so the caller gets no
    // cookie to set.
    return fresh.empty() ? fresh : session_cookie(options_.cookie_name, fresh, secure);
  };
  // Like a login, but the new session is marked as paired, and its id is also handed back through
  // the parameter.
  request.start_paired_session = [this, old_id = session->id(), secure](std::string& session_id) {
    BrowserSession& fresh = sessions_.create_logged_in(loop_.steady_now());
    fresh.set_paired(true);
    sessions_.remove(old_id);
    session_id = fresh.id();
    return session_cookie(options_.cookie_name, fresh.id(), secure);
  };
  if (is_json(incoming.headers) && !incoming.body.empty()) {
    // Parses without exceptions; bad input comes back as a discarded value and gives a 400. With
    // another content type or no content, request.body is left untouched and the handler has
    // raw_body.
    request.body = nlohmann::json::parse(incoming.body, nullptr, false);
    if (request.body.is_discarded()) return Response::error(400, "invalid JSON");
  }
  // Set just before the handler runs. handle() uses the same text when it starts a later answer,
  // so both log entries name the request.
  what = std::string(method_name(request.method)) + " " + request.path;
  return guarded(what, [&] { return route.handler(request); });
}

// The catch block must itself call AnswerToCurrentException(), which rethrows the exception being
// handled. A failure is logged only when the answer carries a log text, so plain refusals stay out
// of the log.
Response HttpServer::guarded(const std::string& what, const std::function<Response()>& step) const {
  try {
    return step();
  } catch (...) {
    FailureAnswer answer = AnswerToCurrentException();
    if (answer.log_text) report(what + " - " + *answer.log_text);
    return std::move(answer.response);
  }
}

Response HttpServer::redirect_to_https(const Incoming& incoming) const {
  const HostPolicy& policy = *listeners_.at(incoming.listener)->policy;
  auto host = header_view(incoming.headers, "Host");
  // The Host is checked first, so the redirect cannot point to a foreign name. The target must
  // start with a slash, because it is appended directly: "1/x" after "pc:8443" would read as port
  // 84431.
  if (!host || !policy.host_allowed(*host) || incoming.target.empty() || incoming.target.front() != '/')
    return Response::error(400, "this address serves https only");
  return Response::redirect("https://" + std::string(*host) + incoming.target, 301);
}

// Both conditions must hold: the route is public and is marked for plain HTTP. An unreadable
// target or unknown route counts as not open and is left to redirect_to_https().
bool HttpServer::open_over_plain_http(const Incoming& incoming) const {
  auto target = parse_target(incoming.target);
  if (!target) return false;
  auto match = router_.find(incoming.method, target->path);
  return match.route && match.route->rules.access == Access::Public && match.route->rules.plain_http_too;
}

// Where no login is needed this answers ok without looking at the password. Otherwise the check
// runs as a later answer, and the session is replaced only once the verdict is in.
Response HttpServer::login(const Request& request) {
  if (!login_required(request)) return Response::json({{"ok", true}});
  // value() throws on anything but an object, so a missing or non-object body becomes null here
  // and ends in the 400 below.
  const auto& password = request.body.is_object() ? request.body.value("password", nlohmann::json()) : nlohmann::json();
  if (!password.is_string()) return Response::error(400, "password missing");
  PasswordCheck check = options_.check_login ? options_.check_login(password.get<std::string>(), request.from_this_pc) : PasswordCheck();
  // With no check configured, or none returned, each password is refused, but still by way of
  // password_checks_ like a wrong one.
  if (!check) check = [] { return false; };
  const bool secure = serves_tls(request.listener);
  PasswordTry who{request.remote_address, request.from_this_pc, "login"};
  // The request is gone by the time this runs, so the old id, the secure flag and the caller's
  // details are copied in. The answer is copied on into the verdict callback.
  return Response::later([this, who = std::move(who), old_id = request.browser_session().id(), secure,
                          check](LaterAnswer answer) {
    // The checks end with the server, so this never runs after it.
    password_checks_.check(who, check, [this, old_id, secure, answer](PasswordVerdict verdict) {
      if (verdict != PasswordVerdict::kAccepted)
        return answer(NotAcceptedAnswer(verdict, Response::error(401, "Incorrect Password")));
      // A fresh id on login, so an id known before the login is worth nothing after it.
      BrowserSession& fresh = sessions_.create_logged_in(loop_.steady_now());
      // The old session goes only after the new one exists, and the answer must carry the new
      // cookie, or the browser would be left with an id that no longer works.
      sessions_.remove(old_id);
      answer(Response::json({{"ok", true}}).with_header("Set-Cookie", session_cookie(options_.cookie_name, fresh.id(), secure)));
    });
  });
}

// Also receives the lines of the accept and refusal counters. Without a configured log they go to
// standard error.
void HttpServer::report(const std::string& text) const {
  if (options_.log_error)
    options_.log_error(text);
  else
    std::cerr << "HttpServer: " << text << "\n";
}

}  // namespace zeb
