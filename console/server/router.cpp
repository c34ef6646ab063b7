/*
 * Stores routes and picks the one for a method and path. Exact routes live in a map keyed by
 * method and path, prefix routes in a vector sorted by length at registration, so find can try the
 * map first and then take the first prefix that fits. A miss is looked at again without the
 * method, to tell an unknown path from a wrong method. A separate list holds the API paths open to
 * paired devices.
 */
#include "console/server/router.h"

#include <algorithm>
#include <stdexcept>

namespace zeb {

void Router::add(Method method, std::string path, Handler handler, RouteRules rules) {
  if (path.empty() || path.front() != '/') throw std::invalid_argument("route path must begin with /: " + path);
  // The key takes a copy of path, because the messages and the Route below still need it.
  auto key = std::make_pair(method, path);
  if (exact_.count(key)) throw std::invalid_argument("route registered twice: " + path);
  exact_.emplace(std::move(key), Route{method, std::move(path), false, std::move(handler), std::move(rules)});
}

void Router::add_prefix(Method method, std::string prefix, Handler handler, RouteRules rules) {
  if (prefix.empty() || prefix.front() != '/' || prefix.back() != '/')
    throw std::invalid_argument("route prefix must begin and end with /: " + prefix);
  for (const auto& route : prefixes_)
    if (route.method == method && route.path == prefix)
      throw std::invalid_argument("route prefix registered twice: " + prefix);
  prefixes_.push_back(Route{method, std::move(prefix), true, std::move(handler), std::move(rules)});
  // Longest first lets find_prefix stop at its first hit: "/assets/" is tried before "/". Sorting
  // moves the routes, so a Route pointer from an earlier find must not be used after this.
  std::stable_sort(prefixes_.begin(), prefixes_.end(),
                   [](const Route& a, const Route& b) { return a.path.size() > b.path.size(); });
}

const Route* Router::find_exact(Method method, const std::string& path) const {
  auto it = exact_.find({method, path});
  return it == exact_.end() ? nullptr : &it->second;
}

const Route* Router::find_prefix(Method method, const std::string& path) const {
  for (const auto& route : prefixes_)
    if (route.method == method && path.compare(0, route.path.size(), route.path) == 0) return &route;
  return nullptr;
}

Router::Match Router::find(Method method, const std::string& path) const {
  Match match;
  // HEAD is looked up as GET only, so a route registered under Head is never chosen.
  Method lookup = method == Method::Head ? Method::Get : method;
  if (const Route* exact = find_exact(lookup, path)) {
    match.route = exact;
    return match;
  }
  if (const Route* prefix = find_prefix(lookup, path)) {
    match.route = prefix;
    // For the prefix "/assets/", the path "/assets/app.js" leaves "app.js".
    match.path_rest = path.substr(prefix->path.size());
    return match;
  }
  // The map is ordered by method first, so finding a path under any method takes a full scan; it
  // runs only on a miss.
  for (const auto& [key, route] : exact_)
    if (key.second == path) match.path_known = true;
  // A catch-all prefix ("/") says nothing about this path; a longer one does.
  for (const auto& route : prefixes_)
    if (route.path.size() > 1 && path.compare(0, route.path.size(), route.path) == 0) match.path_known = true;
  return match;
}

void Router::open_to_paired_devices(std::vector<std::string> paths) {
  // Repeated calls add up, so each subsystem can open its own paths.
  paired_paths_.insert(paired_paths_.end(), paths.begin(), paths.end());
}

bool Router::open_to_paired_devices(const std::string& path) const {
  if (path.rfind("/api/", 0) != 0) return true;
  // "/api/moderation/" opens "/api/moderation/list" but not "/api/moderation", which would need an
  // entry of its own.
  for (const auto& open : paired_paths_)
    if (open.back() == '/' ? path.rfind(open, 0) == 0 : path == open) return true;
  return false;
}

}  // namespace zeb
