// The engine's ChangeNotifier over the server's event stream: every change
// notice becomes a server-sent event of the same topic. Loop thread only.
#pragma once

#include "console/core/change_notifier.h"
#include "console/server/event_stream.h"

namespace zeb {

class EventStreamNotifier final : public ChangeNotifier {
 public:
  explicit EventStreamNotifier(EventStream& events) : events_(events) {}
  void Changed(std::string_view topic, const nlohmann::json& payload = nullptr) override {
    events_.notify(topic, payload);
  }

 private:
  EventStream& events_;
};

}  // namespace zeb
