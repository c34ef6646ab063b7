// Bytes from the network as the console's server reads a request: the HTTP
// parser with the server's limits, then what the server makes of what it
// parsed (the Host and Origin checks, the target's path and query, the route
// found, the JSON body and the fields handlers read from it, and a file
// path below the served folder). Nothing may fail but with a refusal, and no
// file outside the served folder is ever answered.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <nlohmann/json.hpp>

#include "console/server/body_fields.h"
#include "console/server/host_policy.h"
#include "console/server/router.h"
#include "console/server/static_files.h"
#include "console/server/url_decoding.h"

namespace {

namespace fs = std::filesystem;
namespace http = boost::beast::http;

constexpr std::size_t kBodyLimit = 1 << 20;

void Require(bool condition) {
  if (!condition) std::abort();
}

// A small served folder, made once: the front end's root with one file, and
// a secret beside it that no answer may reach.
const fs::path& ServedRoot() {
  static const fs::path root = [] {
    fs::path base = fs::temp_directory_path() / ("zeb-http-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(base / "dist" / "assets");
    std::ofstream(base / "dist" / "index.html") << "<html></html>";
    std::ofstream(base / "dist" / "assets" / "app.js") << "0";
    std::ofstream(base / "secret.txt") << "secret";
    static fs::path made = base;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(made, ignored);
    });
    return fs::canonical(base / "dist");
  }();
  return root;
}

const zeb::Router& Routes() {
  static const zeb::Router* router = [] {
    auto* r = new zeb::Router();
    const auto ok = [](const zeb::Request&) { return zeb::OkResponse(); };
    r->add(zeb::Method::Get, "/api/health", ok);
    r->add(zeb::Method::Post, "/api/testphone/sms", ok);
    r->add_prefix(zeb::Method::Get, "/assets/", ok);
    return r;
  }();
  return *router;
}

void ReadBodyFields(const zeb::Request& request) {
  for (const char* name : {"number", "text", "id", "enabled", "password"}) {
    try {
      (void)zeb::OptionalText(request, name);
    } catch (const zeb::HttpError&) {
    }
    try {
      (void)zeb::WholeNumber(request, name);
    } catch (const zeb::HttpError&) {
    }
    try {
      (void)zeb::Flag(request, name);
    } catch (const zeb::HttpError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  http::request_parser<http::string_body> parser;
  parser.body_limit(kBodyLimit);
  boost::beast::error_code error;
  parser.eager(true);
  std::size_t used = parser.put(boost::asio::buffer(data, size), error);
  (void)used;
  // A connection that ends before any byte is no message (the parser asserts so).
  if (error == http::error::need_more && parser.got_some()) parser.put_eof(error);
  if (error || !parser.is_done()) return 0;
  const auto& message = parser.get();

  static const zeb::HostPolicy policy("127.0.0.1", 8080);
  zeb::HeaderMap headers;
  for (const auto& field : message) headers.emplace(std::string(field.name_string()), std::string(field.value()));
  const auto header = [&](const char* name) -> std::optional<std::string_view> {
    auto it = headers.find(name);
    if (it == headers.end()) return std::nullopt;
    return std::string_view(it->second);
  };
  if (auto host = header("Host")) {
    if (policy.host_allowed(*host)) (void)policy.same_origin(*host, header("Origin"), header("Referer"));
  }

  const auto target = zeb::parse_target(std::string_view(message.target()));
  if (!target) return 0;
  Require(!target->path.empty() && target->path.front() == '/');
  const zeb::Method method = zeb::method_from_name(std::string_view(message.method_string()));
  const zeb::Router::Match match = Routes().find(method, target->path);
  if (match.route && match.route->prefix) Require(target->path.size() >= match.route->path.size());

  zeb::Request request;
  request.method = method;
  request.path = target->path;
  request.query = target->query;
  request.raw_body = message.body();
  request.body = nlohmann::json::parse(message.body(), nullptr, false);
  if (request.body.is_discarded()) request.body = nullptr;
  ReadBodyFields(request);

  const zeb::Response served = zeb::ServeFileFrom(ServedRoot(), std::string_view(target->path).substr(1));
  if (served.kind == zeb::Response::Kind::File) {
    const fs::path file = fs::weakly_canonical(served.file);
    const auto [root_end, file_at] = std::mismatch(ServedRoot().begin(), ServedRoot().end(), file.begin(), file.end());
    Require(root_end == ServedRoot().end());
  }
  return 0;
}
