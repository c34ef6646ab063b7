// Which Host and Origin a request may carry. A page served by us always names
// our address in Host; a page of another site that resolves its own name to
// our address (DNS rebinding) does not, and is refused. A state-changing
// request must come from a page of our own origin (its Origin header, or when
// absent its Referer), so another site cannot post to the console (CSRF).
//
// Allowed Host values: the listen host with the port; for a loopback listener
// also localhost, 127.0.0.1 and [::1]; for a wildcard listener (0.0.0.0, ::)
// the loopback names, every address of this machine's interfaces and its host
// name; plus configured extra names. The default port of the scheme (80 for
// http, 443 for https) may also be left out.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

struct ListenAddress {
  std::string host;  // "127.0.0.1", "::1", "0.0.0.0", "192.168.1.5"
  std::uint16_t port = 0;
};

// Parses "HOST:PORT" or "[V6]:PORT"; HOST is an IP address or "localhost".
// Returns nullopt when it is not of that form.
std::optional<ListenAddress> parse_listen_address(std::string_view text);

class HostPolicy {
 public:
  // REQUIRES: listen_host is an IP address (as parse_listen_address gives).
  // https: the listener serves TLS, so its pages' origin is "https://...".
  HostPolicy(const std::string& listen_host, std::uint16_t port,
             const std::vector<std::string>& extra_hosts = {}, bool https = false);

  // True for a loopback listen address; a non-loopback listener needs a login.
  bool loopback() const { return loopback_; }

  bool host_allowed(std::string_view host_header) const;
  // For POST/PUT/PATCH/DELETE: Origin (or, absent, Referer) must be the
  // scheme's "http://" or "https://" + the request's (allowed) Host. Neither
  // header: refused.
  bool same_origin(std::string_view host_header, std::optional<std::string_view> origin,
                   std::optional<std::string_view> referer) const;

  // "http://HOST:PORT" (or https) of the listen address (a wildcard gives 127.0.0.1).
  std::string origin() const { return origin_; }
  bool https() const { return https_; }

 private:
  void allow(const std::string& name);
  std::string scheme() const { return https_ ? "https://" : "http://"; }

  bool loopback_ = false;
  bool https_ = false;
  std::uint16_t port_;
  std::string origin_;
  std::set<std::string> allowed_;  // lower case, with port
};

}  // namespace zeb
