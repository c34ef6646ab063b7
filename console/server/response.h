// What a route handler answers: a status with a JSON, text or file body and
// extra headers. Errors use the one shape {"error": "..."}; a handler may
// also throw HttpError, which the server turns into that shape.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace zeb {

struct Response {
  enum class Kind { Body, File, EventStream };

  int status = 200;
  Kind kind = Kind::Body;
  std::string content_type = "application/json";
  std::string body;
  // Kind::File: the file to send (already checked by the caller).
  std::filesystem::path file;
  std::vector<std::pair<std::string, std::string>> headers;

  static Response json(const nlohmann::json& value, int status = 200);
  static Response text(std::string text, int status = 200,
                       std::string content_type = "text/plain; charset=utf-8");
  // {"error": message} with a 4xx or 5xx status.
  static Response error(int status, const std::string& message);
  static Response file_at(std::filesystem::path path, std::string content_type);
  static Response no_content();
  static Response redirect(const std::string& location, int status = 303);
  // Turns the connection into the server-sent event stream (GET /api/events).
  static Response event_stream();

  Response& with_header(std::string name, std::string value);
};

// Thrown by a handler to answer {"error": what()} with status.
class HttpError : public std::runtime_error {
 public:
  HttpError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace zeb
