// What a route handler answers: a status with a JSON, text or file body and
// extra headers. Errors use the one shape {"error": "..."}; a handler may
// also throw a Refusal (or HttpError), which the server turns into that
// shape with the refusal's status. A handler whose answer needs a worker's
// result returns Response::later(...) and answers through the LaterAnswer
// it is given.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/program/refusal.h"

namespace zeb {

class LaterAnswer;

struct Response {
  enum class Kind { Body, File, EventStream, Later };

  int status = 200;
  Kind kind = Kind::Body;
  std::string content_type = "application/json";
  std::string body;
  // Kind::File: the file to send (already checked by the caller).
  std::filesystem::path file;
  std::vector<std::pair<std::string, std::string>> headers;
  // Kind::Later: started by the server once the handler has returned.
  std::function<void(LaterAnswer)> start_later;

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
  // The answer comes later: the server calls start with the LaterAnswer of
  // this request after the handler has returned, so start captures what it
  // needs by value (never the Request). What start throws is answered as a
  // handler's throw is.
  static Response later(std::function<void(LaterAnswer)> start);

  Response& with_header(std::string name, std::string value);
};

// How a handler that returned Response::later() answers, on the loop thread.
// Copies share one answer: the first call answers, later calls do nothing,
// and so does a call after the page has gone. When the last copy goes
// without an answer (a failing step dropped it), the page gets
// 500 {"error":"internal error"} instead of waiting for ever.
class LaterAnswer {
 public:
  explicit LaterAnswer(std::function<void(Response)> reply);
  void operator()(Response response) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// A refusal of the request itself (a field missing, a value of the wrong
// kind), written as routes write it: the status first. Answered as every
// Refusal is (console/server/failure_answer.h).
class HttpError : public Refusal {
 public:
  HttpError(int status, const std::string& message) : Refusal(message, status) {}
};

}  // namespace zeb
