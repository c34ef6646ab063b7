// Reading the JSON bodies of the moderation routes: a missing or mistyped
// field answers 400 with a clear text. Loop thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "console/server/request.h"
#include "console/server/response.h"

namespace zeb::moderation_routes {

// A body that isn't an object, an absent name and a JSON null all give nullptr, so callers handle
// one case of "missing". The pointer leads into request.body and must not outlive it.
inline const nlohmann::json* Field(const Request& request, const char* name) {
  if (!request.body.is_object()) return nullptr;
  const auto it = request.body.find(name);
  return it == request.body.end() || it->is_null() ? nullptr : &*it;
}

inline std::int64_t IdField(const Request& request, const char* name = "id") {
  const nlohmann::json* v = Field(request, name);
  // The JSON type decides, not the value: 2.0 is refused because it is stored as a floating-point
  // number.
  if (!v || !v->is_number_integer()) throw HttpError(400, std::string(name) + " must be a whole number");
  return v->get<std::int64_t>();
}

// nullopt stands for a missing field, so a caller can tell it from a text sent as "".
inline std::optional<std::string> OptionalText(const Request& request, const char* name) {
  const nlohmann::json* v = Field(request, name);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw HttpError(400, std::string(name) + " must be a text");
  return v->get<std::string>();
}

// Here missing and "" look the same; use OptionalText where the difference matters.
inline std::string Text(const Request& request, const char* name) { return OptionalText(request, name).value_or(""); }

inline bool Flag(const Request& request, const char* name) {
  const nlohmann::json* v = Field(request, name);
  // Missing counts as false, but 0 or "true" is refused.
  if (!v) return false;
  if (!v->is_boolean()) throw HttpError(400, std::string(name) + " must be true or false");
  return v->get<bool>();
}

inline int PositionField(const Request& request) {
  const nlohmann::json* v = Field(request, "position");
  // Unlike a flag, a missing position has no default and is refused.
  if (!v || !v->is_number_integer()) throw HttpError(400, "position must be a whole number");
  return v->get<int>();
}

inline Response Ok() { return Response::json({{"ok", true}}); }

}  // namespace zeb::moderation_routes
