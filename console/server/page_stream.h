// The byte stream of one browser connection: plain TCP on a loopback
// listener, TLS (OpenSSL through Beast) on the others. The connections and
// the event stream work on either through visit().
#pragma once

#include <utility>
#include <variant>

#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

namespace zeb {

using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;
using PageStream = std::variant<boost::beast::tcp_stream, TlsStream>;

// The TCP stream under either kind (timeouts, the socket).
inline boost::beast::tcp_stream& tcp_layer(PageStream& stream) {
  return std::visit([](auto& s) -> boost::beast::tcp_stream& { return boost::beast::get_lowest_layer(s); }, stream);
}

// Closes the connection at once, without a TLS close notice: every answer is
// framed by its length, so the page loses nothing.
inline void close_now(PageStream& stream) {
  boost::beast::error_code ignored;
  auto& tcp = tcp_layer(stream);
  tcp.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
  tcp.close();
}

}  // namespace zeb
