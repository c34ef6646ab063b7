// A plain TCP client for tests that need what TestHttpClient hides: several
// requests on one connection, or a stream (server-sent events) read as it
// arrives. Every wait ends at a deadline and reports failure, never hangs.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace zeb::testing {

class RawSocketClient {
 public:
  // Connects to server_address (127.0.0.1 when empty) at port, from
  // local_address (another loopback address, as another machine) when
  // given; throws when it cannot.
  explicit RawSocketClient(std::uint16_t port, const std::string& local_address = "",
                           const std::string& server_address = "");
  RawSocketClient(const RawSocketClient&) = delete;
  RawSocketClient& operator=(const RawSocketClient&) = delete;

  void send(const std::string& bytes);
  // Reads until received() satisfies done; false when the deadline passes or
  // the server closes first (check closed()).
  bool read_until(const std::function<bool(const std::string& received)>& done,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(10000));
  bool read_until_contains(const std::string& text,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    return read_until([&](const std::string& r) { return r.find(text) != std::string::npos; }, limit);
  }

  const std::string& received() const { return received_; }
  bool closed() const { return closed_; }
  void close();

 private:
  boost::asio::io_context io_;
  boost::asio::ip::tcp::socket socket_;
  std::string received_;
  bool closed_ = false;
};

}  // namespace zeb::testing
