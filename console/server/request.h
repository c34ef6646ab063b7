// One HTTP request as a route handler sees it: method, decoded path, query
// parameters, headers, the parsed JSON body and the browser session that sent
// it. Built by HttpServer on the loop thread; handlers run there too.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zeb {

class BrowserSession;
class BrowserSessions;
class PasswordChecks;

enum class Method { Get, Head, Post, Put, Patch, Delete, Options, Other };

// Parses "GET", "POST", ...; unknown names give Method::Other.
Method method_from_name(std::string_view name);
std::string_view method_name(Method method);
// POST, PUT, PATCH and DELETE change state; they must come from our own origin.
bool changes_state(Method method);

// Header names compare without regard to case.
struct HeaderNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
using HeaderMap = std::map<std::string, std::string, HeaderNameLess>;

struct Request {
  Method method = Method::Get;
  // Percent-decoded path without the query, e.g. "/api/voting/questions".
  std::string path;
  // For a prefix route: what follows the prefix ("" for an exact route).
  std::string path_rest;
  std::map<std::string, std::string> query;
  HeaderMap headers;
  // The body as sent, and, when it was sent as application/json, parsed
  // (null otherwise; the server answers 400 to JSON that does not parse).
  std::string raw_body;
  nlohmann::json body;
  // The peer's IP address as text.
  std::string remote_address;
  // From the venue PC itself (ServerOptions::is_this_pc of remote_address).
  bool from_this_pc = false;
  // Which of the server's listeners it came to (0: the first).
  std::size_t listener = 0;
  // Never null for a request that came through HttpServer.
  BrowserSession* session = nullptr;
  // Where a handler checks a typed password: off the loop thread, with the
  // server's one lock-out per address. Never null through HttpServer.
  PasswordChecks* password_checks = nullptr;
  // Makes this browser a new logged-in session in place of its own (a fresh
  // id, as at the login) and answers the Set-Cookie value that carries it.
  // Set through HttpServer; for a route that has just checked the browser
  // as the login does.
  std::function<std::string()> start_logged_in_session;
  // Gives this browser's session a fresh id, its state kept (its rights have
  // changed), and answers the Set-Cookie value; empty for a session that is
  // not kept. Set through HttpServer.
  std::function<std::string()> renew_session;
  // The same for a device paired by a one-time link (BrowserSession::paired);
  // answers the Set-Cookie value, and the new session's id in session_id.
  std::function<std::string(std::string& session_id)> start_paired_session;
  // The server's sessions, e.g. to end a paired device's. Never null through HttpServer.
  BrowserSessions* sessions = nullptr;
  // The scheme and Host this request came to, as a page would write its
  // origin: "https://192.168.1.5:8766". Set through HttpServer.
  std::string origin;

  BrowserSession& browser_session() const { return *session; }
  // The header's value, or nullopt when absent.
  std::optional<std::string> header(std::string_view name) const;
  // The query parameter's value, or fallback when absent.
  std::string param(const std::string& name, const std::string& fallback = "") const;
};

}  // namespace zeb
