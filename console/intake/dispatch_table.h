// The one dispatch table of the intake: which subsystem handles each message
// kind. Subsystems register their handler at start-up; a kind without a
// handler has no effect beyond what the intake itself does (see
// docs/intake.md for the kinds whose subsystems are still to come).
//
// REQUIRES: loop thread.
#pragma once

#include <array>
#include <functional>

#include "console/intake/message_kind.h"

namespace zeb {

class DispatchTable {
 public:
  // Returns true when processing of the message must end here (a tag whose
  // reply limit is reached): the attention flag and counters are then left.
  using Handler = std::function<bool(const IncomingMessage&)>;

  void Set(MessageKind kind, Handler handler) { handlers_[Index(kind)] = std::move(handler); }
  bool Has(MessageKind kind) const { return static_cast<bool>(handlers_[Index(kind)]); }

  // Runs the kind's handler; false when there is none.
  bool Dispatch(MessageKind kind, const IncomingMessage& message) const {
    const auto& handler = handlers_[Index(kind)];
    return handler ? handler(message) : false;
  }

 private:
  static constexpr std::size_t Index(MessageKind kind) { return static_cast<std::size_t>(kind); }
  std::array<Handler, static_cast<std::size_t>(MessageKind::kRiraZeza) + 1> handlers_{};
};

}  // namespace zeb
