/*
 * Exchanges raw bytes with a server over TCP, so a test decides exactly what is sent and when.
 * Connecting and sending block; read_until() adds what arrives to received_, which keeps growing
 * across calls, until the caller's test accepts it, the connection ends or the time is up.
 */
#include "console/server/testing/raw_socket_client.h"

#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/write.hpp>

namespace zeb::testing {

RawSocketClient::RawSocketClient(std::uint16_t port, const std::string& local_address,
                                 const std::string& server_address)
    : socket_(io_) {
  const boost::asio::ip::tcp::endpoint server{
      boost::asio::ip::make_address(server_address.empty() ? std::string("127.0.0.1") : server_address), port};
  // Binding must come before connecting to set the address the server sees as its peer; port 0
  // lets the system pick a free one.
  if (!local_address.empty()) {
    socket_.open(server.protocol());
    socket_.bind({boost::asio::ip::make_address(local_address), 0});
  }
  socket_.connect(server);
}

void RawSocketClient::send(const std::string& bytes) { boost::asio::write(socket_, boost::asio::buffer(bytes)); }

bool RawSocketClient::read_until(const std::function<bool(const std::string&)>& done,
                                 std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::array<char, 4096> buffer;
  // Tested before reading, so bytes from an earlier call can satisfy it even after the connection
  // has closed.
  while (!done(received_)) {
    if (closed_) return false;
    bool finished = false;
    socket_.async_read_some(boost::asio::buffer(buffer), [&](const boost::system::error_code& error, std::size_t n) {
      finished = true;
      if (error) {
        if (error != boost::asio::error::operation_aborted) closed_ = true;
      } else
        received_.append(buffer.data(), n);
    });
    io_.restart();
    while (!finished && std::chrono::steady_clock::now() < deadline) io_.run_one_until(deadline);
    if (!finished) {
      // The pending read refers to buffer and finished on this stack frame, so its handler must
      // run before the return.
      socket_.cancel();
      io_.restart();
      io_.run();  // let the cancelled read finish
      return false;
    }
  }
  return true;
}

void RawSocketClient::close() {
  boost::system::error_code ignored;
  socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
}

}  // namespace zeb::testing
