// Reading the fields of a JSON request body, for every subsystem's routes: a
// mistyped (or, where required, missing) field answers 400 with a clear text
// naming the field. Loop thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "console/server/request.h"
#include "console/server/response.h"

namespace zeb {

// The field, or nullptr when the body has none or it is null.
inline const nlohmann::json* BodyField(const Request& request, const char* name) {
  if (!request.body.is_object()) return nullptr;
  const auto it = request.body.find(name);
  return it == request.body.end() || it->is_null() ? nullptr : &*it;
}

inline std::optional<std::string> OptionalText(const Request& request, const char* name) {
  const nlohmann::json* v = BodyField(request, name);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw HttpError(400, std::string(name) + " must be a text");
  return v->get<std::string>();
}

// A missing text reads as empty.
inline std::string Text(const Request& request, const char* name) { return OptionalText(request, name).value_or(""); }

// A missing text is refused.
inline std::string RequiredText(const Request& request, const char* name) {
  auto text = OptionalText(request, name);
  if (!text) throw HttpError(400, std::string(name) + " must be a text");
  return *std::move(text);
}

inline std::int64_t WholeNumber(const Request& request, const char* name) {
  const nlohmann::json* v = BodyField(request, name);
  if (!v || !v->is_number_integer()) throw HttpError(400, std::string(name) + " must be a whole number");
  return v->get<std::int64_t>();
}

// A missing flag reads as false.
inline bool Flag(const Request& request, const char* name) {
  const nlohmann::json* v = BodyField(request, name);
  if (!v) return false;
  if (!v->is_boolean()) throw HttpError(400, std::string(name) + " must be true or false");
  return v->get<bool>();
}

inline Response OkResponse() { return Response::json({{"ok", true}}); }

}  // namespace zeb
