/*
 * Carries one accepted socket through its life and turns a Response into the bytes that go out.
 * Control runs as a chain of asynchronous steps: start() settles plain or TLS, read_request() and
 * on_header() gather one message, on_read() copies it into an Incoming for the server, and
 * answer() and write() send the reply, after which the next read begins. Each pending step holds a
 * shared pointer to the connection, so the object lives while a step is outstanding. server_
 * doubles as the open flag: close() and the hand-over to the event stream clear it, and
 * completions check it before going on.
 */
#include "console/server/http_connection.h"

#include <boost/beast/core/detect_ssl.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/asio/write.hpp>
#include <charconv>
#include <fstream>

namespace zeb {
namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {

// A connection whose next (or first) request has not come in whole within
// this long is closed: an idle one holds a file handle for nothing.
constexpr std::chrono::seconds kIdleTimeout{30};
// Reading one request's body (a picture from a slow tablet), or writing one
// answer (a long video to a slow page), may take up to this long.
constexpr std::chrono::minutes kTransferTimeout{10};
// A TLS greeting and handshake must be done within this long.
constexpr std::chrono::seconds kHandshakeTimeout{15};
// The most bytes one Range answer reads into memory.
constexpr std::uintmax_t kMaxRangeBytes = 16 * 1024 * 1024;

// Runs for success and error answers alike, whatever body type the message has. The fixed headers
// come first; those of the Response are added after them.
template <class Message>
void add_headers(Message& message, const Response& response) {
  if (!response.content_type.empty()) message.set(http::field::content_type, response.content_type);
  message.set("X-Content-Type-Options", "nosniff");
  message.set(http::field::x_frame_options, "SAMEORIGIN");
  message.set("Referrer-Policy", "same-origin");
  // A file may be stored by the browser but must be revalidated before reuse; other answers may
  // not be stored at all.
  message.set(http::field::cache_control, response.kind == Response::Kind::File ? "no-cache" : "no-store");
  // insert() adds a line where set() would replace one, so an answer can carry several headers of
  // one name, such as two Set-Cookie lines.
  for (const auto& [name, value] : response.headers) message.insert(name, value);
}

// As parse_range() returns it, first <= last < file size, and the length is at most
// kMaxRangeBytes.
struct ByteRange {
  std::uintmax_t first;
  std::uintmax_t last;  // inclusive
};

// "bytes=A-B", "bytes=A-" or "bytes=-N" within a file of size; nullopt when
// it is another form (answered with the whole file) or out of range.
std::optional<ByteRange> parse_range(const std::string& header, std::uintmax_t size, bool& unsatisfiable) {
  // Tells the two kinds of nullopt apart: false means ignore the header and send the whole file,
  // true means answer 416.
  unsatisfiable = false;
  const std::string prefix = "bytes=";
  // A comma means several ranges, which would need a multipart answer; such a request gets the
  // whole file.
  if (header.rfind(prefix, 0) != 0 || header.find(',') != std::string::npos) return std::nullopt;
  std::string_view range = std::string_view(header).substr(prefix.size());
  auto dash = range.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  // The whole text must be digits that fit: "12x", an empty text and a number too large for
  // uintmax_t all fail.
  auto number = [](std::string_view text, std::uintmax_t& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
  };
  std::uintmax_t first = 0, last = 0;
  std::string_view a = range.substr(0, dash), b = range.substr(dash + 1);
  if (a.empty()) {
    // Suffix form, the last N bytes. In a file of 1000 bytes "-200" gives 800 to 999, and "-5000"
    // asks for more than there is and gives 0 to 999. An N of 0 counts as another form.
    if (!number(b, last) || last == 0) return std::nullopt;
    if (size == 0) return unsatisfiable = true, std::nullopt;
    first = last >= size ? 0 : size - last;
    last = size - 1;
  } else {
    if (!number(a, first)) return std::nullopt;
    // An open end runs to the last byte. For an empty file last becomes 0 instead of wrapping
    // around below zero, and the check of first against size then reports the range as
    // unsatisfiable.
    if (b.empty())
      last = size ? size - 1 : 0;
    else if (!number(b, last) || last < first)
      return std::nullopt;
    if (first >= size) return unsatisfiable = true, std::nullopt;
    // An end past the file is cut to it: "900-2000" of 1000 bytes gives 900 to 999.
    if (last >= size) last = size - 1;
  }
  // A longer range is shortened, not refused: "bytes=0-" on a 100 MiB file yields 0 to 16777215.
  // Content-Range names the part sent and the full size, so the page can ask for the rest. Here
  // last >= first holds, so the subtraction cannot wrap.
  if (last - first + 1 > kMaxRangeBytes) last = first + kMaxRangeBytes - 1;
  return ByteRange{first, last};
}

// For failures found here instead of in a handler. No range is passed on, as an error text goes
// out whole.
WireMessage error_message(int status, const std::string& text, unsigned version, bool keep_alive,
                                      bool head) {
  return make_message(Response::error(status, text), version, keep_alive, head, std::nullopt);
}

}  // namespace

// The file is opened before any header is built, so one that cannot be opened becomes a 404. After
// that the order is: unsatisfiable range, one range, HEAD, small file in memory, large file
// streamed.
WireMessage make_message(Response response, unsigned version, bool keep_alive, bool head,
                         const std::optional<std::string>& range) {
  if (response.kind == Response::Kind::File) {
    beast::error_code error;
    http::file_body::value_type file;
    file.open(response.file.c_str(), beast::file_mode::scan, error);
    if (error) return error_message(404, "not found", version, keep_alive, head);
    const std::uintmax_t size = file.size();
    bool unsatisfiable = false;
    std::optional<ByteRange> byte_range = range ? parse_range(*range, size, unsatisfiable) : std::nullopt;
    if (unsatisfiable) {
      Response refused = Response::error(416, "range not satisfiable");
      refused.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
      return make_message(std::move(refused), version, keep_alive, head, std::nullopt);
    }
    // A HEAD request with a valid range falls through to the plain HEAD answer, with status 200
    // and the full size.
    if (byte_range && !head) {
      // last is inclusive, hence the + 1: bytes 0 to 99 are 100 bytes.
      std::string slice(byte_range->last - byte_range->first + 1, '\0');
      std::ifstream in(response.file, std::ios::binary);
      in.seekg(static_cast<std::streamoff>(byte_range->first));
      in.read(slice.data(), static_cast<std::streamsize>(slice.size()));
      // A short read also sets the stream's fail state, so a file that shrank since its size was
      // taken gives a 500 and not a partly filled slice.
      if (!in) return error_message(500, "file could not be read", version, keep_alive, head);
      http::response<http::string_body> message{http::status::partial_content, version};
      add_headers(message, response);
      message.set(http::field::accept_ranges, "bytes");
      message.set(http::field::content_range, "bytes " + std::to_string(byte_range->first) + "-" +
                                                  std::to_string(byte_range->last) + "/" + std::to_string(size));
      message.body() = std::move(slice);
      message.keep_alive(keep_alive);
      message.prepare_payload();
      return WireMessage::whole(message);
    }
    if (head) {
      http::response<http::empty_body> message{http::status::ok, version};
      add_headers(message, response);
      message.set(http::field::accept_ranges, "bytes");
      // Set by hand from the file: prepare_payload() would derive the length from the empty body
      // and announce 0.
      message.content_length(size);
      message.keep_alive(keep_alive);
      return WireMessage::whole(message);
    }
    // Reading a small file whole lets header and content leave together as one block of bytes.
    if (size <= kWholeFileBytes) {
      std::string content(size, '\0');
      file.file().read(content.data(), content.size(), error);
      if (error) return error_message(500, "file could not be read", version, keep_alive, head);
      http::response<http::string_body> message{http::status::ok, version};
      add_headers(message, response);
      message.set(http::field::accept_ranges, "bytes");
      message.body() = std::move(content);
      message.keep_alive(keep_alive);
      message.prepare_payload();
      return WireMessage::whole(message);
    }
    http::response<http::file_body> message{http::status::ok, version};
    add_headers(message, response);
    message.set(http::field::accept_ranges, "bytes");
    // The message takes over the open file, which must stay open until the last piece is sent.
    // prepare_payload() then takes the length from it.
    message.body() = std::move(file);
    message.keep_alive(keep_alive);
    message.prepare_payload();
    return WireMessage::streamed(std::move(message));
  }
  const auto status = static_cast<http::status>(response.status);
  if (head) {
    http::response<http::empty_body> message{status, version};
    add_headers(message, response);
    // A HEAD answer announces the length that the same GET would have, without sending the body.
    message.content_length(response.body.size());
    message.keep_alive(keep_alive);
    return WireMessage::whole(message);
  }
  http::response<http::string_body> message{status, version};
  add_headers(message, response);
  message.body() = std::move(response.body);
  message.keep_alive(keep_alive);
  message.prepare_payload();
  return WireMessage::whole(message);
}

// The stream starts as plain TCP (alternative 0) on a TLS listener too; on_detected() swaps in the
// TLS stream later. The slot holds this connection's place in the limits until close(), the
// hand-over or destruction.
HttpServer::Connection::Connection(HttpServer& server, boost::asio::ip::tcp::socket socket, ConnectionSlot slot,
                                   std::string address, std::size_t listener, boost::asio::ssl::context* tls)
    : server_(&server),
      stream_(std::in_place_index<0>, std::move(socket)),
      slot_(std::move(slot)),
      address_(std::move(address)),
      listener_(listener),
      tls_(tls) {
  // Each answer leaves in one send (WireMessage); without this a streamed
  // file's last piece would still wait for the page's delayed ACK.
  beast::error_code ignored;
  tcp_layer(stream_).socket().set_option(boost::asio::ip::tcp::no_delay(true), ignored);
}

// server_ goes first, so completions still to come return without touching the server. The slot is
// released at once, not at destruction, because pending handlers may keep this object alive a
// little longer and the server wants the place now. A handed-over stream belongs to the event
// stream and is left alone.
void HttpServer::Connection::close() {
  server_ = nullptr;
  slot_.release();
  if (!handed_over_) close_now(stream_);
}

// REQUIRES: the connection is already owned by a shared_ptr, as the handlers take
// shared_from_this(). That is why this is not part of the constructor.
void HttpServer::Connection::start() {
  if (!tls_) return read_request();
  // Waiting for the first bytes counts as waiting for a request.
  waiting_ = true;
  waiting_since_ = server_->loop_.steady_now();
  auto& plain = std::get<0>(stream_);
  plain.expires_after(kHandshakeTimeout);
  // The detection only looks at the bytes: they stay in buffer_, where the handshake or the
  // request parser picks them up.
  beast::async_detect_ssl(plain, buffer_, [self = shared_from_this()](const beast::error_code& error, bool tls) {
    self->on_detected(error, tls);
  });
}

void HttpServer::Connection::on_detected(const boost::system::error_code& error, bool tls) {
  waiting_ = false;
  // Returning without a new operation drops the last reference held by the chain, and the socket
  // closes with the object.
  if (!server_ || error) return;
  if (!tls) {
    redirect_only_ = true;
    return read_request();
  }
  // Moved out first: emplace() destroys the alternative the variant holds now, and with it the
  // socket if it were still inside.
  beast::tcp_stream plain = std::move(std::get<0>(stream_));
  auto& secure = stream_.emplace<1>(std::move(plain), *tls_);
  beast::get_lowest_layer(secure).expires_after(kHandshakeTimeout);
  // The handshake gets the greeting bytes that detection already read. It reports how many it
  // used, and those are consumed so that the request parser does not meet them again.
  secure.async_handshake(boost::asio::ssl::stream_base::server, buffer_.data(),
                         // Variadic: Boost 1.81's check of this overload wants a handler that
                         // also takes the error alone.
                         [self = shared_from_this()](const beast::error_code& error, auto... used) {
                           if (!self->server_ || error) return;
                           (self->buffer_.consume(used), ...);
                           self->read_request();
                         });
}

void HttpServer::Connection::read_request() {
  // A Beast parser takes one message only, so each request gets a fresh one. buffer_ is kept, as
  // it may already hold the start of the next request.
  parser_.emplace();
  parser_->body_limit(server_->options_.max_body_bytes);
  waiting_ = true;
  waiting_since_ = server_->loop_.steady_now();
  tcp_layer(stream_).expires_after(kIdleTimeout);
  std::visit(
      [&](auto& stream) {
        http::async_read_header(stream, buffer_, *parser_,
                                [self = shared_from_this()](const beast::error_code& error, std::size_t) {
                                  self->on_header(error);
                                });
      },
      stream_);
}

// From here the connection no longer counts as waiting, so the server will not close it to make
// room while its request is in progress.
void HttpServer::Connection::on_header(const boost::system::error_code& error) {
  waiting_ = false;
  if (!server_) return;
  // A request without a body is complete after its header; there is nothing more to read.
  if (error || parser_->is_done()) return on_read(error);
  tcp_layer(stream_).expires_after(kTransferTimeout);
  std::visit(
      [&](auto& stream) {
        http::async_read(stream, buffer_, *parser_, [self = shared_from_this()](const beast::error_code& error,
                                                                               std::size_t) { self->on_read(error); });
      },
      stream_);
}

void HttpServer::Connection::on_read(const boost::system::error_code& error) {
  if (!server_) return;
  // The peer closed between requests, stayed silent too long, or the operation was cancelled.
  // There is no request to answer, so only the sending side is shut.
  if (error == http::error::end_of_stream || error == beast::error::timeout ||
      error == boost::asio::error::operation_aborted) {
    beast::error_code ignored;
    tcp_layer(stream_).socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    return;
  }
  // The rest of the body is still unread and would be taken for the next request, so the
  // connection cannot be kept. 11 is HTTP/1.1 in Beast's notation.
  if (error == http::error::body_limit) {
    write(error_message(413, "request too large", 11, false, false), false);
    return;
  }
  if (error) {
    // After a reset or a cut-off message nobody is left to read an answer.
    if (error != boost::asio::error::connection_reset && error != boost::asio::error::eof)
      write(error_message(400, "bad request", 11, false, false), false);
    return;
  }
  auto& request = parser_->get();
  // Two Host headers could name one address to our check and another to a
  // proxy in front of us.
  if (request.count(http::field::host) > 1) {
    write(error_message(400, "bad request", 11, false, false), false);
    return;
  }
  // Version, HEAD and range are kept in members because the answer may come long after this call.
  // The range is cleared first so that one from the previous request does not apply to this one.
  version_ = request.version();
  head_ = request.method() == http::verb::head;
  range_.reset();
  Incoming incoming;
  incoming.method = method_from_name(std::string_view(request.method_string()));
  incoming.target = std::string(request.target());
  for (const auto& field : request) {
    std::string name(field.name_string());
    // Of a repeated header the first value wins and later ones are dropped.
    if (incoming.headers.find(name) == incoming.headers.end())
      incoming.headers.emplace(std::move(name), std::string(field.value()));
  }
  if (auto it = incoming.headers.find("Range"); it != incoming.headers.end()) range_ = it->second;
  incoming.body = std::move(request.body());
  beast::error_code endpoint_error;
  auto remote = tcp_layer(stream_).socket().remote_endpoint(endpoint_error);
  if (!endpoint_error) incoming.remote_address = remote.address().to_string();
  incoming.listener = listener_;
  const bool keep_alive = request.keep_alive();
  // Routes that allow plain HTTP, such as the health check, go on to the server; other requests
  // get the redirect and the connection ends.
  if (redirect_only_ && !server_->open_over_plain_http(incoming)) {
    head_ = false;
    return write(make_message(server_->redirect_to_https(incoming), version_, false, false, std::nullopt), false);
  }
  // The reply may come later. The captured pointer keeps the connection alive until then, and if
  // it was closed meanwhile the answer is dropped.
  server_->handle(incoming, [self = shared_from_this(), keep_alive](Response response) {
    if (self->server_) self->answer(std::move(response), keep_alive);
  });
}

void HttpServer::Connection::answer(Response response, bool keep_alive) {
  if (response.kind == Response::Kind::EventStream) {
    // Set before the stream is moved away, so that close() can tell it is no longer ours. The slot
    // moves along, so an open event stream still counts against the limits.
    handed_over_ = true;
    server_->events_.attach(std::move(stream_), std::move(response.headers), std::move(slot_),
                            StreamOwner{address_, server_->is_this_pc(address_)});
    server_ = nullptr;
    return;
  }
  write(make_message(std::move(response), version_, keep_alive, head_, range_), keep_alive);
}

// The next request is read only after this write is done, so one answer is under way at a time and
// answers leave in the order of their requests.
void HttpServer::Connection::write(WireMessage message, bool keep_alive) {
  tcp_layer(stream_).expires_after(kTransferTimeout);
  auto done = [self = shared_from_this(), keep_alive](const beast::error_code& error, std::size_t) {
    if (!self->server_) return;
    // After a failed or timed-out write the page may have half an answer, so no further request is
    // read.
    if (error) return;
    if (keep_alive) {
      self->read_request();
    } else {
      beast::error_code ignored;
      tcp_layer(self->stream_).socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    }
  };
  // Two ways out: a streamed file produces its pieces as it is sent, anything else is one ready
  // block of bytes.
  if (message.stream) {
    std::visit([&](auto& stream) { beast::async_write(stream, std::move(*message.stream), done); }, stream_);
    return;
  }
  // The buffer lives in the handler until the write is done.
  auto bytes = std::make_shared<std::string>(std::move(message.bytes));
  std::visit(
      [&](auto& stream) {
        boost::asio::async_write(stream, boost::asio::buffer(*bytes),
                                 [bytes, done](const beast::error_code& error, std::size_t written) {
                                   done(error, written);
                                 });
      },
      stream_);
}

}  // namespace zeb
