// Reading the JSON bodies of the output routes: a missing or mistyped field
// answers 400 with a clear text. Loop thread.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "console/server/request.h"
#include "console/server/response.h"

namespace zeb::output_routes {

inline std::string TextField(const Request& request, const char* name) {
  if (!request.body.is_object()) return {};
  const auto it = request.body.find(name);
  if (it == request.body.end() || it->is_null()) return {};
  if (!it->is_string()) throw HttpError(400, std::string(name) + " must be a text");
  return it->get<std::string>();
}

inline std::int64_t NumberField(const Request& request, const char* name) {
  const auto* body = request.body.is_object() ? &request.body : nullptr;
  const auto it = body ? body->find(name) : request.body.end();
  if (!body || it == body->end() || !it->is_number_integer())
    throw HttpError(400, std::string(name) + " must be a whole number");
  return it->get<std::int64_t>();
}

inline Response Ok() { return Response::json({{"ok", true}}); }

}  // namespace zeb::output_routes
