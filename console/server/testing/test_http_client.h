// A small blocking HTTP client for server tests: keeps the session cookie as
// a browser does, sends our own Origin on state-changing requests unless the
// test gives other headers, and fails (throws) instead of hanging when the
// server does not answer within the timeout. Any thread but the loop's.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "console/server/request.h"

namespace zeb::testing {

struct TestResponse {
  int status = 0;
  HeaderMap headers;
  std::string body;

  nlohmann::json json() const { return nlohmann::json::parse(body); }
  std::string header(const std::string& name) const;
};

class TestHttpClient {
 public:
  explicit TestHttpClient(std::uint16_t port, std::string host = "127.0.0.1");

  // Extra headers replace the defaults (Host, Origin, Cookie) of the same name.
  TestResponse get(const std::string& target, const HeaderMap& headers = {});
  TestResponse post(const std::string& target, const nlohmann::json& body, const HeaderMap& headers = {});
  TestResponse request(Method method, const std::string& target, const std::string& body,
                       const std::string& content_type, const HeaderMap& headers = {});

  // "127.0.0.1:PORT"
  std::string host_header() const;
  std::string origin() const { return (tls_ca_pem.empty() ? "http://" : "https://") + host_header(); }
  const std::string& cookie() const { return cookie_; }
  void set_cookie(std::string cookie) { cookie_ = std::move(cookie); }

  std::chrono::milliseconds timeout{10000};
  // The address to connect from (e.g. "127.0.0.2", another browser as the
  // server sees it, or this machine's LAN address); empty: 127.0.0.1.
  std::string local_address;
  // The address to connect to; empty: 127.0.0.1.
  std::string server_address;
  // Set: speak TLS, trusting this authority (PEM) alone and checking the
  // server's certificate names verify_name (the host when empty).
  std::string tls_ca_pem;
  std::string verify_name;
  // Set: speak TLS 1.2 only, offering these ciphers (OpenSSL's names).
  std::string tls12_ciphers;
  // The certificate the server presented on the last TLS request (PEM).
  std::string peer_certificate_pem;

 private:
  std::uint16_t port_;
  std::string host_;
  std::string cookie_;  // "zeb_session=..."
};

}  // namespace zeb::testing
