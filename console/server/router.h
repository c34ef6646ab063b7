// The one dispatch table of the console's HTTP server: method plus exact path,
// or method plus path prefix, to a handler. Each subsystem registers its own
// routes from its own file, e.g.
//
//   void add_voting_routes(Router& router, Voting& voting) {
//     router.add(Method::Post, "/api/voting/setvote", [&](const Request& r) {...});
//     router.add(Method::Post, "/api/managers/password", handler, guarded_by("manager"));
//     router.add(Method::Get, "/api/output/current", handler, public_route());
//   }
//
// Lookup: an exact route wins over a prefix route; among prefixes the longest
// wins. HEAD finds the GET route. Register routes before the server starts;
// everything runs on the loop thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/server/request.h"
#include "console/server/response.h"

namespace zeb {

using Handler = std::function<Response(const Request&)>;

// Who may call a route.
enum class Access {
  // Console pages and calls: need a login when the server listens on a
  // non-loopback address.
  Console,
  // The output page, its assets and read-only calls, the event stream and the
  // login itself: open to every page that passes the Host check.
  Public,
};

struct RouteRules {
  // When set, the browser session must hold this right (an unlocked panel,
  // e.g. "manager", "system", "slideshow"); otherwise 403 {"error":"locked"}.
  std::string right;
  Access access = Access::Console;
  // Also answered over plain HTTP on a TLS listener (a public route that a
  // device needs before it can check HTTPS, e.g. the authority's certificate),
  // where every other route only redirects to https.
  bool plain_http_too = false;
};

// The rules of a route that only a browser session holding right may call.
inline RouteRules guarded_by(std::string right) {
  RouteRules rules;
  rules.right = std::move(right);
  return rules;
}
// The rules of a route every page may call, logged in or not.
inline RouteRules public_route() {
  RouteRules rules;
  rules.access = Access::Public;
  return rules;
}

struct Route {
  Method method;
  std::string path;  // exact path, or the prefix for a prefix route
  bool prefix = false;
  Handler handler;
  RouteRules rules;
};

class Router {
 public:
  Router() = default;
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // REQUIRES: path begins with "/" and is not yet registered for method.
  void add(Method method, std::string path, Handler handler, RouteRules rules = {});
  // Matches every path that begins with prefix; the handler finds the rest in
  // Request::path_rest. REQUIRES: prefix begins and ends with "/".
  void add_prefix(Method method, std::string prefix, Handler handler, RouteRules rules = {});

  struct Match {
    const Route* route = nullptr;  // null: no route for this method and path
    std::string path_rest;
    bool path_known = false;  // some route has this path under another method (405)
  };
  Match find(Method method, const std::string& path) const;

  // A paired device's session may call the pages and their files, and the
  // API routes under these prefixes ("/api/moderation/") or at these exact
  // paths; every other API route answers it 403.
  void open_to_paired_devices(std::vector<std::string> paths);
  bool open_to_paired_devices(const std::string& path) const;

 private:
  const Route* find_exact(Method method, const std::string& path) const;
  const Route* find_prefix(Method method, const std::string& path) const;

  std::map<std::pair<Method, std::string>, Route> exact_;
  std::vector<Route> prefixes_;  // longest first
  std::vector<std::string> paired_paths_;
};

}  // namespace zeb
