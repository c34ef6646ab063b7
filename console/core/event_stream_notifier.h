// Hands the engine's change notices to the server's event stream, so every
// open page hears them as server-sent events. Loop thread.
#pragma once

#include "console/core/change_notifier.h"
#include "console/server/notifier.h"

namespace zeb {

class EventStreamNotifier final : public ChangeNotifier {
 public:
  explicit EventStreamNotifier(Notifier& stream) : stream_(stream) {}
  void Changed(std::string_view topic, const nlohmann::json& payload = nullptr) override {
    stream_.notify(topic, payload);
  }

 private:
  Notifier& stream_;
};

}  // namespace zeb
