// Notifier: what the server offers for telling every open page that
// something changed. EventStream implements it over server-sent events; the
// engine reaches it through its ChangeNotifier (console/core). Loop thread only.
//
// Topics name what changed ("render", "ui", ...; the list is in
// docs/api.md). The payload is a small JSON value; event topics reach pages
// that need no login (the output page), so a payload never carries a secret
// or a guest's data that a locked page may not see: pages fetch that through
// the API.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace zeb {

class Notifier {
 public:
  virtual ~Notifier() = default;
  // REQUIRES: topic is non-empty and holds no line break.
  virtual void notify(std::string_view topic, const nlohmann::json& data) = 0;
};

}  // namespace zeb
