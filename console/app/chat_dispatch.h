// The intake's five chat kinds go to the private chat, and its switch
// reaches the intake (which passes chat kinds on only while it is on) and
// the renderer's chat style. Here, in the composition root, because the
// chat folder knows nothing of the intake.
//
// REQUIRES: loop thread; chat and intake outlive the table's use.
#pragma once

#include <functional>

#include "console/chat/private_chat.h"
#include "console/intake/dispatch_table.h"
#include "console/intake/intake.h"

namespace zeb {

inline Dispatched ChatDispatched(PrivateChat::Outcome outcome) {
  switch (outcome) {
    case PrivateChat::Outcome::kDone: return Dispatched::kTaken;
    case PrivateChat::Outcome::kFailed: return Dispatched::kFailed;
    case PrivateChat::Outcome::kIgnored: break;
  }
  // A command that changed nothing anyone sees (a repeat, an operator-blocked
  // sender) goes to the dropped-SMS log, as the modem no longer has it.
  return Dispatched::kDeclined;
}

// also_tell: a further reader of the switch (the output driver's chat style).
inline void RegisterChatDispatch(Intake& intake, PrivateChat& chat, std::function<void(bool)> also_tell = {}) {
  DispatchTable& table = intake.dispatch();
  table.Set(MessageKind::kJoinChat,
            [&chat](const IncomingMessage& m) { return ChatDispatched(chat.JoinChat(m.stored_number)); });
  table.Set(MessageKind::kLeaveChat,
            [&chat](const IncomingMessage& m) { return ChatDispatched(chat.LeaveChat(m.stored_number)); });
  table.Set(MessageKind::kChat,
            [&chat](const IncomingMessage& m) { return ChatDispatched(chat.Chat(m.stored_number, m.text)); });
  table.Set(MessageKind::kBlockChat,
            [&chat](const IncomingMessage& m) { return ChatDispatched(chat.BlockChat(m.stored_number, m.text)); });
  table.Set(MessageKind::kUnBlockChat,
            [&chat](const IncomingMessage& m) { return ChatDispatched(chat.UnBlockChat(m.stored_number, m.text)); });
  chat.set_on_active_changed([&intake, also_tell = std::move(also_tell)](bool active) {
    intake.set_chat_active(active);
    if (also_tell) also_tell(active);
  });
}

}  // namespace zeb
