// A Notifier for unit tests of a subsystem: keeps every notice so the test
// can check which topics were sent with what data.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/server/notifier.h"

namespace zeb::testing {

class RecordingNotifier final : public Notifier {
 public:
  void notify(std::string_view topic, const nlohmann::json& data) override {
    notices.emplace_back(std::string(topic), data);
  }
  std::vector<std::pair<std::string, nlohmann::json>> notices;
};

}  // namespace zeb::testing
