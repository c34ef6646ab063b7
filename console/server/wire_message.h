// An answer as it goes on the wire. Most answers are serialised whole into
// one buffer, status line, headers and body together, so a single send
// carries them: written in two pieces, the second piece waits for the
// page's delayed ACK (about 40 ms on a kept-alive connection). Files too
// large to hold in memory stream from disk instead. Internal to the server;
// built and written on the loop thread.
#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/buffers_prefix.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/message_generator.hpp>
#include <boost/beast/http/serializer.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zeb {

// Files up to this size are read whole and sent in the answer's one buffer.
constexpr std::uintmax_t kWholeFileBytes = 4 * 1024 * 1024;

struct WireMessage {
  // The whole answer, when stream is empty.
  std::string bytes;
  // A large file's answer, written piece by piece.
  std::optional<boost::beast::http::message_generator> stream;

  template <bool isRequest, class Body, class Fields>
  static WireMessage whole(boost::beast::http::message<isRequest, Body, Fields>& message);
  static WireMessage streamed(boost::beast::http::message_generator message) {
    WireMessage wire;
    wire.stream.emplace(std::move(message));
    return wire;
  }
};

template <bool isRequest, class Body, class Fields>
WireMessage WireMessage::whole(boost::beast::http::message<isRequest, Body, Fields>& message) {
  WireMessage wire;
  boost::beast::http::serializer<isRequest, Body, Fields> serializer{message};
  boost::beast::error_code error;
  while (!error && !serializer.is_done()) {
    serializer.next(error, [&](boost::beast::error_code&, const auto& buffers) {
      const std::size_t size = boost::asio::buffer_size(buffers);
      const std::size_t at = wire.bytes.size();
      wire.bytes.resize(at + size);
      boost::asio::buffer_copy(boost::asio::buffer(wire.bytes.data() + at, size), buffers);
      serializer.consume(size);
    });
  }
  return wire;
}

}  // namespace zeb
