/*
 * Builds the set of Host values a listener answers to and checks requests against it.
 * parse_listen_address yields the numeric host that the constructor needs; the constructor fills
 * allowed_ through allow and works out origin_. Nothing changes after that, so an interface
 * address or host name that appears later is unknown until a new policy is built. host_allowed is
 * one lookup in the set, and same_origin starts with that lookup before it compares origins.
 */
#include "console/server/host_policy.h"

#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <cctype>
#include <charconv>
#include <cstring>

namespace zeb {
namespace {

// The lambda takes unsigned char because tolower is undefined for a negative char, and a header
// may hold bytes above 127.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// "1.2.3.4" stays, "::1" becomes "[::1]", as a Host header writes them.
std::string host_form(const boost::asio::ip::address& address) {
  return address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
}

// Gives an empty list when the system call fails; a wildcard listener then still has its loopback
// names and host name.
std::vector<boost::asio::ip::address> interface_addresses() {
  std::vector<boost::asio::ip::address> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // getifaddrs reports an interface without an address as a null ifa_addr.
    if (!entry->ifa_addr) continue;
    if (entry->ifa_addr->sa_family == AF_INET) {
      auto* in = reinterpret_cast<sockaddr_in*>(entry->ifa_addr);
      boost::asio::ip::address_v4::bytes_type bytes;
      std::memcpy(bytes.data(), &in->sin_addr, bytes.size());
      out.emplace_back(boost::asio::ip::address_v4(bytes));
    } else if (entry->ifa_addr->sa_family == AF_INET6) {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(entry->ifa_addr);
      boost::asio::ip::address_v6::bytes_type bytes;
      std::memcpy(bytes.data(), &in6->sin6_addr, bytes.size());
      // Link-local addresses need a zone id in a URL; browsers do not send them.
      boost::asio::ip::address_v6 v6(bytes);
      if (!v6.is_link_local()) out.emplace_back(v6);
    }
  }
  freeifaddrs(list);
  return out;
}

}  // namespace

std::optional<ListenAddress> parse_listen_address(std::string_view text) {
  std::string_view host;
  std::string_view port_text;
  if (!text.empty() && text.front() == '[') {
    // For "[::1]:9000" the bracket closes at index 4, so host is "::1" and the port text starts at
    // index 6.
    auto close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return std::nullopt;
    host = text.substr(1, close - 1);
    port_text = text.substr(close + 2);
  } else {
    auto colon = text.rfind(':');
    // More than one colon means IPv6 without brackets, where the port cannot be told from the
    // address.
    if (colon == std::string_view::npos || text.find(':') != colon) return std::nullopt;
    host = text.substr(0, colon);
    port_text = text.substr(colon + 1);
  }
  unsigned port = 0;
  auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // from_chars stops at the first character that is no digit, so the end check refuses "8x". 99999
  // fits in unsigned and must be refused before the cast to 16 bits.
  if (port_text.empty() || ec != std::errc() || end != port_text.data() + port_text.size() || port > 65535)
    return std::nullopt;
  ListenAddress result;
  result.port = static_cast<std::uint16_t>(port);
  if (lower(host) == "localhost") {
    result.host = "127.0.0.1";
    return result;
  }
  boost::system::error_code error;
  auto address = boost::asio::ip::make_address(std::string(host), error);
  if (error) return std::nullopt;
  result.host = address.to_string();
  return result;
}

HostPolicy::HostPolicy(const std::string& listen_host, std::uint16_t port,
                       const std::vector<std::string>& extra_hosts, bool https)
    : https_(https), port_(port) {
  // This overload throws when the text is not an IP address, hence the precondition on
  // listen_host.
  auto address = boost::asio::ip::make_address(listen_host);
  loopback_ = address.is_loopback();
  const bool wildcard = address.is_unspecified();
  if (loopback_ || wildcard) {
    for (const char* name : {"localhost", "127.0.0.1", "[::1]"}) allow(name);
  }
  if (wildcard) {
    for (const auto& local : interface_addresses()) allow(host_form(local));
    // The last byte is held back so that a cut-off name still ends in zero.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0 && name[0]) {
      allow(name);
      allow(std::string(name) + ".local");
    }
  } else {
    allow(host_form(address));
  }
  for (const auto& extra : extra_hosts) allow(extra);
  origin_ = scheme() + (wildcard ? std::string("127.0.0.1") : host_form(address)) + ":" + std::to_string(port);
}

void HostPolicy::allow(const std::string& name) {
  std::string host = lower(name);
  // On port 80 over http, "bar-pc" is stored as "bar-pc:80" and "bar-pc"; on port 8123 just as
  // "bar-pc:8123".
  allowed_.insert(host + ":" + std::to_string(port_));
  if (port_ == (https_ ? 443 : 80)) allowed_.insert(host);
}

bool HostPolicy::host_allowed(std::string_view host_header) const {
  return allowed_.count(lower(host_header)) > 0;
}

bool HostPolicy::same_origin(std::string_view host_header, std::optional<std::string_view> origin,
                             std::optional<std::string_view> referer) const {
  if (!host_allowed(host_header)) return false;
  const std::string own = scheme() + lower(host_header);
  // A present Origin settles the matter, even if the Referer would have matched.
  if (origin) return lower(*origin) == own;
  if (referer) {
    std::string ref = lower(*referer);
    return ref == own || ref.rfind(own + "/", 0) == 0;
  }
  return false;
}

}  // namespace zeb
