// How the engine tells open pages that something changed. The HTTP layer
// turns each notice into a server-sent event; tests record them. The engine
// never waits on a page.
//
// REQUIRES: loop thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeb {

class ChangeNotifier {
 public:
  virtual ~ChangeNotifier() = default;
  // topic names the thing that changed ("counts", "auth", "ui", "render", …,
  // listed in docs/api.md); payload is optional detail for the page.
  virtual void Changed(std::string_view topic, const nlohmann::json& payload = nullptr) = 0;
};

// Keeps every notice; for tests and for a console run without a server.
class RecordingNotifier final : public ChangeNotifier {
 public:
  void Changed(std::string_view topic, const nlohmann::json& payload = nullptr) override {
    notices.emplace_back(std::string(topic), payload);
  }
  bool Saw(std::string_view topic) const {
    for (const auto& [t, p] : notices)
      if (t == topic) return true;
    return false;
  }
  std::vector<std::pair<std::string, nlohmann::json>> notices;
};

}  // namespace zeb
