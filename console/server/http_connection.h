// One keep-alive HTTP/1.1 connection of HttpServer: reads a request, lets the
// server answer it (perhaps later), writes the answer, reads the next. A
// request for the event stream hands the stream, and its place among the
// server's connections, over to EventStream. On a TLS listener the first
// bytes tell a TLS greeting from plain HTTP: TLS is shaken hands and served;
// plain HTTP gets only a redirect to the same address over https. Internal to
// the server.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>

#include "console/server/http_server.h"
#include "console/server/page_stream.h"
#include "console/server/wire_message.h"

namespace zeb {

class HttpServer::Connection : public std::enable_shared_from_this<HttpServer::Connection> {
 public:
  // tls: the listener's context, null on a plain listener.
  Connection(HttpServer& server, boost::asio::ip::tcp::socket socket, ConnectionSlot slot, std::string address,
             std::size_t listener, boost::asio::ssl::context* tls);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void start();
  // The server is going away, or needs the place: close, give the place
  // back, and ignore what is still pending.
  void close();

  // Open and waiting for its next (or first) request, since waiting_since().
  bool waiting() const { return server_ && waiting_; }
  SteadyTime waiting_since() const { return waiting_since_; }
  const std::string& address() const { return address_; }
  std::size_t listener() const { return listener_; }

 private:
  void on_detected(const boost::system::error_code& error, bool tls);
  void read_request();
  void on_header(const boost::system::error_code& error);
  void on_read(const boost::system::error_code& error);
  void answer(Response response, bool keep_alive);
  void write(WireMessage message, bool keep_alive);

  HttpServer* server_;
  PageStream stream_;
  ConnectionSlot slot_;
  std::string address_;
  std::size_t listener_;
  boost::asio::ssl::context* tls_;
  // Plain HTTP on a TLS listener: every answer is the redirect to https.
  bool redirect_only_ = false;
  // The stream went to the event stream; nothing here may touch it.
  bool handed_over_ = false;
  bool waiting_ = false;
  SteadyTime waiting_since_{};
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  unsigned version_ = 11;
  bool head_ = false;
  std::optional<std::string> range_;
};

// Turns a handler's Response into the message to write (a HEAD request gets
// the header only; a Range request on a file gets the one range asked for).
WireMessage make_message(Response response, unsigned version, bool keep_alive, bool head,
                         const std::optional<std::string>& range);

}  // namespace zeb
