#include "console/server/testing/keep_alive_client.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <optional>
#include <stdexcept>

namespace zeb::testing {
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace ssl = boost::asio::ssl;

namespace {
constexpr std::chrono::seconds kDeadline{10};
}

class KeepAliveClient::Channel {
 public:
  Channel(std::uint16_t port, const std::string& tls_ca_pem) : context_(ssl::context::tls_client) {
    const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), port);
    beast::tcp_stream plain(io_);
    plain.expires_after(kDeadline);
    beast::error_code failure;
    plain.async_connect(endpoint, [&](const beast::error_code& error) { failure = error; });
    run(failure, "connect");
    if (tls_ca_pem.empty()) {
      plain_.emplace(std::move(plain));
      return;
    }
    // No other authority is loaded, so a certificate that does not chain to this one fails the
    // handshake and the constructor throws.
    context_.add_certificate_authority(boost::asio::buffer(tls_ca_pem));
    context_.set_verify_mode(ssl::verify_peer);
    secure_.emplace(std::move(plain), context_);
    secure_->async_handshake(ssl::stream_base::client, [&](const beast::error_code& error) { failure = error; });
    run(failure, "handshake");
  }

  http::response<http::string_body> exchange(const http::request<http::string_body>& request) {
    http::response_parser<http::string_body> parser;
    parser.body_limit(64 * 1024 * 1024);
    beast::error_code failure;
    // Generic because the two streams differ in type; the timer sits in the TCP layer of either,
    // and one deadline covers both the write and the read.
    auto go = [&](auto& stream) {
      beast::get_lowest_layer(stream).expires_after(kDeadline);
      http::async_write(stream, request, [&](const beast::error_code& error, std::size_t) {
        // A failed write starts no read, so the io_context runs out of work and run() throws this
        // error.
        if (error) return void(failure = error);
        http::async_read(stream, buffer_, parser,
                         [&](const beast::error_code& error, std::size_t) { failure = error; });
      });
    };
    if (secure_)
      go(*secure_);
    else
      go(*plain_);
    run(failure, std::string(request.target()));
    return parser.release();
  }

 private:
  void run(const beast::error_code& failure, const std::string& what) {
    // Once run() has returned for lack of work the io_context stays stopped; without the restart
    // the next exchange would return before doing anything.
    io_.restart();
    io_.run();
    if (failure) throw std::runtime_error(what + " failed: " + failure.message());
  }

  boost::asio::io_context io_;
  ssl::context context_;
  std::optional<beast::tcp_stream> plain_;
  std::optional<beast::ssl_stream<beast::tcp_stream>> secure_;
  // Kept between exchanges, since a read may take in bytes beyond the answer it was parsing.
  beast::flat_buffer buffer_;
};

KeepAliveClient::KeepAliveClient(std::uint16_t port, const std::string& tls_ca_pem)
    : channel_(std::make_unique<Channel>(port, tls_ca_pem)), port_(port) {}

KeepAliveClient::~KeepAliveClient() = default;

KeepAliveClient::Answer KeepAliveClient::get(const std::string& target) {
  http::request<http::string_body> request{http::verb::get, target, 11};
  request.set(http::field::host, "127.0.0.1:" + std::to_string(port_));
  request.keep_alive(true);
  const auto start = std::chrono::steady_clock::now();
  auto response = channel_->exchange(request);
  Answer answer;
  answer.took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  answer.status = static_cast<int>(response.result_int());
  answer.body = std::move(response.body());
  return answer;
}

}  // namespace zeb::testing
