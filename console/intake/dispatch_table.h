// The one dispatch table of the intake: which subsystem handles each message
// kind. Subsystems register their handler at start-up. A kind without a
// handler, or whose handler declines or fails, is recorded by the intake in
// the dropped-SMS log, as the SMS is gone from the modem by then (see
// docs/intake.md for the kinds whose subsystems are still to come).
//
// REQUIRES: loop thread.
#pragma once

#include <array>
#include <functional>

#include "console/intake/message_kind.h"

namespace zeb {

// What became of a message at dispatch.
enum class Dispatched {
  kTaken,      // the handler dealt with it
  kEndsHere,   // dealt with, and processing ends here (a tag whose reply
               // limit is reached): the attention flag and counts are left
  kDeclined,   // the handler did not take it and changed nothing
  kFailed,     // the handler could not carry it out and has logged why
  kNoHandler,  // the kind has no handler
};

class DispatchTable {
 public:
  // Takes every message; answers true when processing must end here.
  using Handler = std::function<bool(const IncomingMessage&)>;
  // May decline or fail; answers what became of the message.
  using HandlerWithOutcome = std::function<Dispatched(const IncomingMessage&)>;

  void Set(MessageKind kind, HandlerWithOutcome handler) { handlers_[Index(kind)] = std::move(handler); }
  void Set(MessageKind kind, Handler handler) {
    handlers_[Index(kind)] = [handler = std::move(handler)](const IncomingMessage& message) {
      return handler(message) ? Dispatched::kEndsHere : Dispatched::kTaken;
    };
  }
  bool Has(MessageKind kind) const { return static_cast<bool>(handlers_[Index(kind)]); }

  // Runs the kind's handler; what it throws reaches the caller.
  Dispatched Dispatch(MessageKind kind, const IncomingMessage& message) const {
    const auto& handler = handlers_[Index(kind)];
    return handler ? handler(message) : Dispatched::kNoHandler;
  }

 private:
  static constexpr std::size_t Index(MessageKind kind) { return static_cast<std::size_t>(kind); }
  std::array<HandlerWithOutcome, static_cast<std::size_t>(MessageKind::kRiraZeza) + 1> handlers_{};
};

}  // namespace zeb
