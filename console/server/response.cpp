/*
 * Builds the answers route handlers return and carries the ones that come later. The factory
 * functions fill a Response whose kind says which fields count: body, file or start_later. A
 * LaterAnswer holds its reply function in a State shared by all its copies; the first call takes
 * the function out, and the State's destructor uses it if no call did.
 */
#include "console/server/response.h"

namespace zeb {

Response Response::json(const nlohmann::json& value, int status) {
  Response response;
  response.status = status;
  response.content_type = "application/json";
  // Invalid UTF-8 from outside (an SMS) must not make the answer fail.
  response.body = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return response;
}

Response Response::text(std::string text, int status, std::string content_type) {
  Response response;
  response.status = status;
  response.content_type = std::move(content_type);
  response.body = std::move(text);
  return response;
}

Response Response::error(int status, const std::string& message) {
  // The double braces make a JSON object with one member, not an array of two strings.
  return json({{"error", message}}, status);
}

Response Response::file_at(std::filesystem::path path, std::string content_type) {
  Response response;
  response.kind = Kind::File;
  response.file = std::move(path);
  response.content_type = std::move(content_type);
  return response;
}

Response Response::no_content() {
  Response response;
  response.status = 204;
  // A 204 has no body, so the default "application/json" must go.
  response.content_type.clear();
  return response;
}

Response Response::redirect(const std::string& location, int status) {
  Response response = text("", status);
  response.headers.emplace_back("Location", location);
  return response;
}

Response Response::event_stream() {
  Response response;
  response.kind = Kind::EventStream;
  response.content_type = "text/event-stream";
  return response;
}

Response Response::later(std::function<void(LaterAnswer)> start) {
  Response response;
  response.kind = Kind::Later;
  response.start_later = std::move(start);
  return response;
}

struct LaterAnswer::State {
  explicit State(std::function<void(Response)> r) : reply(std::move(r)) {}
  ~State() {
    if (!reply) return;
    // A destructor is noexcept by default, so an exception leaving it would end the process.
    try {
      reply(Response::error(500, "internal error"));
    } catch (...) {
      // The connection is going too: nobody is left to tell.
    }
  }
  std::function<void(Response)> reply;  // empty once answered
};

LaterAnswer::LaterAnswer(std::function<void(Response)> reply) : state_(std::make_shared<State>(std::move(reply))) {}

void LaterAnswer::operator()(Response response) const {
  if (!state_->reply) return;
  // The function is taken out before it runs, so a reply that leads back to this answer finds it
  // empty and returns. The explicit nullptr is needed because a moved-from std::function is not
  // guaranteed to be empty.
  auto reply = std::move(state_->reply);
  state_->reply = nullptr;
  reply(std::move(response));
}

Response& Response::with_header(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

}  // namespace zeb
