// One kept-alive connection to a test server, plain or TLS, that sends GET
// after GET on it as a browser does, with the operating system's default
// socket options (delayed ACKs and all), and times each answer. Every
// request fails (throws) at a deadline instead of hanging. Any thread but
// the server loop's.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace zeb::testing {

class KeepAliveClient {
 public:
  // tls_ca_pem set: speak TLS, trusting that authority alone.
  explicit KeepAliveClient(std::uint16_t port, const std::string& tls_ca_pem = "");
  ~KeepAliveClient();
  KeepAliveClient(const KeepAliveClient&) = delete;
  KeepAliveClient& operator=(const KeepAliveClient&) = delete;

  struct Answer {
    int status = 0;
    std::string body;
    // From the request's first byte sent to the answer's last byte read.
    std::chrono::microseconds took{};
  };
  // REQUIRES: the server keeps the connection open after each answer.
  Answer get(const std::string& target);

 private:
  class Channel;
  std::unique_ptr<Channel> channel_;
  std::uint16_t port_;
};

}  // namespace zeb::testing
