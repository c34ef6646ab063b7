/*
 * Runs one HTTP exchange per call and blocks until it ends. get() and post() both go through
 * request(), which builds the headers, then connects, writes and reads as a chain of async
 * callbacks on an io_context of its own, with a TLS handshake in between when tls_ca_pem is set.
 * Connections are not reused; what carries over from one call to the next is the cookie and the
 * last peer certificate. Failures at any step of the chain end in one exception.
 */
#include "console/server/testing/test_http_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <openssl/pem.h>
#include <stdexcept>

namespace zeb::testing {
namespace beast = boost::beast;
namespace http = boost::beast::http;

std::string TestResponse::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

TestHttpClient::TestHttpClient(std::uint16_t port, std::string host) : port_(port), host_(std::move(host)) {}

std::string TestHttpClient::host_header() const { return host_ + ":" + std::to_string(port_); }

TestResponse TestHttpClient::get(const std::string& target, const HeaderMap& headers) {
  return request(Method::Get, target, "", "", headers);
}

TestResponse TestHttpClient::post(const std::string& target, const nlohmann::json& body, const HeaderMap& headers) {
  return request(Method::Post, target, body.dump(), "application/json", headers);
}

TestResponse TestHttpClient::request(Method method, const std::string& target, const std::string& body,
                                     const std::string& content_type, const HeaderMap& headers) {
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  http::request<http::string_body> request{http::string_to_verb(std::string(method_name(method))), target, 11};
  HeaderMap all;
  all["Host"] = host_header();
  if (changes_state(method)) all["Origin"] = origin();
  if (!cookie_.empty()) all["Cookie"] = cookie_;
  if (!content_type.empty()) all["Content-Type"] = content_type;
  // Applied last so the caller's value wins over a default. An empty value drops the header, since
  // the loop below skips it: {"Origin", ""} sends a POST without Origin.
  for (const auto& [name, value] : headers) all[name] = value;
  for (const auto& [name, value] : all)
    if (!value.empty()) request.set(name, value);
  request.body() = body;
  // The server is asked to close after answering, as the socket lives only for this call.
  // prepare_payload() derives Content-Length from the body, so it must come after the body is set.
  request.keep_alive(false);
  request.prepare_payload();

  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // Beast's default limit for a response body is 8 MB; larger downloads would fail without this.
  parser.body_limit(256 * 1024 * 1024);
  beast::error_code failure;
  bool done = false;
  boost::asio::ip::tcp::endpoint endpoint(
      boost::asio::ip::make_address(server_address.empty() ? std::string("127.0.0.1") : server_address), port_);
  // Binding needs an open socket, and must precede the connect; port 0 lets the system choose.
  if (!local_address.empty()) {
    stream.socket().open(endpoint.protocol());
    stream.socket().bind({boost::asio::ip::make_address(local_address), 0});
  }
  // One deadline for connect, handshake, write and read together, not one for each.
  stream.expires_after(timeout);
  // Generic so that plain and TLS streams share it. The callbacks capture locals by reference,
  // which holds because io.run() returns before this frame ends.
  auto exchange = [&](auto& channel) {
    http::async_write(channel, request, [&](const beast::error_code& error, std::size_t) {
      if (error) return void((failure = error, done = true));
      http::async_read(channel, buffer, parser, [&](const beast::error_code& error, std::size_t) {
        failure = error;
        done = true;
      });
    });
  };
  if (tls_ca_pem.empty()) {
    stream.async_connect(endpoint, [&](const beast::error_code& error) {
      if (error) return void((failure = error, done = true));
      exchange(stream);
    });
    io.run();
  } else {
    boost::asio::ssl::context context(boost::asio::ssl::context::tls_client);
    context.add_certificate_authority(boost::asio::buffer(tls_ca_pem));
    context.set_verify_mode(boost::asio::ssl::verify_peer);
    const std::string name = verify_name.empty() ? host_ : verify_name;
    context.set_verify_callback(boost::asio::ssl::host_name_verification(name));
    if (!tls12_ciphers.empty()) {
      // The cipher list does not govern TLS 1.3 suites, so the version is capped as well.
      SSL_CTX_set_max_proto_version(context.native_handle(), TLS1_2_VERSION);
      SSL_CTX_set_cipher_list(context.native_handle(), tls12_ciphers.c_str());
    }
    beast::ssl_stream<beast::tcp_stream> secure(std::move(stream), context);
    beast::get_lowest_layer(secure).async_connect(endpoint, [&](const beast::error_code& error) {
      if (error) return void((failure = error, done = true));
      secure.async_handshake(boost::asio::ssl::stream_base::client, [&](const beast::error_code& error) {
        if (error) return void((failure = error, done = true));
        if (X509* peer = SSL_get_peer_certificate(secure.native_handle())) {
          BIO* bio = BIO_new(BIO_s_mem());
          PEM_write_bio_X509(bio, peer);
          char* data = nullptr;
          const long size = BIO_get_mem_data(bio, &data);
          // Copied before BIO_free, because data points into the BIO's own memory.
          peer_certificate_pem.assign(data, static_cast<std::size_t>(size));
          BIO_free(bio);
          X509_free(peer);
        }
        exchange(secure);
      });
    });
    io.run();
  }
  // Only transport failures throw; an HTTP status such as 503 is returned to the caller.
  if (!done || failure) throw std::runtime_error("request " + target + " failed: " + failure.message());

  TestResponse response;
  const auto& message = parser.get();
  response.status = static_cast<int>(message.result_int());
  for (const auto& field : message) response.headers[std::string(field.name_string())] = std::string(field.value());
  response.body = message.body();
  auto cookie = response.header("Set-Cookie");
  // Keeps the name=value pair only: "zeb_session=abc; Path=/" is stored as "zeb_session=abc".
  if (!cookie.empty()) cookie_ = cookie.substr(0, cookie.find(';'));
  return response;
}

}  // namespace zeb::testing
