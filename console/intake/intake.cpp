#include "console/intake/intake.h"

#include "common/encoder/stored_text.h"
#include "console/intake/clean_message_text.h"
#include "console/intake/text_case.h"

namespace zeb {

bool IsChatKind(MessageKind kind) {
  switch (kind) {
    case MessageKind::kJoinChat:
    case MessageKind::kLeaveChat:
    case MessageKind::kChat:
    case MessageKind::kBlockChat:
    case MessageKind::kUnBlockChat: return true;
    default: return false;
  }
}

bool NeedsAttention(MessageKind kind) {
  return kind == MessageKind::kMsg || kind == MessageKind::kBirthday || kind == MessageKind::kRequest ||
         kind == MessageKind::kPrivate;
}

Intake::Intake(ConsoleContext& ctx)
    : ctx_(ctx), filter_(ctx.home, ctx.loop, ctx.notifier), users_(ctx, filter_), messages_(ctx, users_) {
  dispatch_.Set(MessageKind::kMsg, [this](const IncomingMessage& m) {
    messages_.AddMsg(m.stored_number, m.text, m.time_text);
    return false;
  });
  dispatch_.Set(MessageKind::kSetName, [this](const IncomingMessage& m) {
    users_.SetUserName(m.stored_number, m.text);
    return false;
  });
  dispatch_.Set(MessageKind::kSetGender, [this](const IncomingMessage& m) {
    users_.SetGender(m.stored_number, m.text);
    return false;
  });
  dispatch_.Set(MessageKind::kStop, [this](const IncomingMessage& m) {
    users_.OptOut(m.stored_number);
    return false;
  });
}

void Intake::Install() {
  ctx_.with.messages = &messages_;
  ctx_.with.users = &users_;
  ctx_.with.word_filter = &filter_;
}

void Intake::LoadWordLists() {
  filter_.LoadFilterWords();
  filter_.LoadSafeWords();
}

void Intake::ProcessMessage(const std::string& number, const std::string& text, const std::string& time_text) {
  bool refresh = true;
  ctx_.Guarded(kProcessMessageLog, [&] { Handle(number, text, time_text, refresh); });
  if (refresh) ctx_.Guarded(kProcessMessageLog, [&] { ctx_.RefreshCounts(); });
}

void Intake::Handle(const std::string& number, const std::string& text, const std::string& time_text,
                    bool& refresh) {
  const WallTime started = ctx_.loop.wall_now();
  IncomingMessage message;
  message.text = CleanMessageText(text);
  message.stored_number = EncodeStoredText(TrimText(number));
  message.time_text = time_text;

  if (!seen_lines_.insert(message.stored_number + ": " + message.text + " - " + time_text).second) return;

  if (ctx_.logs.event_log_enabled()) ctx_.logs.WriteEventLog("process_message");
  if (ctx_.with.rotation) ctx_.with.rotation->StartRotationIfStopped();

  bool filtered = false;
  bool banned = false;
  ctx_.Guarded(kAddToDbLog, [&] {
    users_.RegisterSender(message.stored_number, started);
    if (filter_.enabled()) message.text = filter_.FilterText(message.text);
    filtered = true;
    banned = users_.IsBanned(message.stored_number);
  });
  // A failed registration must not let an unwanted word reach the screen.
  if (!filtered && filter_.enabled()) message.text = filter_.FilterText(message.text);
  if (banned) return;

  const Classification classification =
      ClassifyMessage(message.text, {.join_group = ctx_.settings.setup.JoinGroup,
                                     .leave_group = ctx_.settings.setup.LeaveGroup,
                                     .active_tags = active_tags_});
  bool ends_here = false;
  ctx_.Guarded(kDealWithTaskLog, [&] { ends_here = Dispatch(classification, std::move(message)); });
  if (ends_here) {
    refresh = false;
    return;
  }
  ctx_.ui.SetAttention(NeedsAttention(classification.kind));
}

bool Intake::Dispatch(const Classification& classification, IncomingMessage message) {
  if (IsChatKind(classification.kind) && !chat_active_) return false;
  message.tag_word = classification.tag_word;
  return dispatch_.Dispatch(classification.kind, message);
}

}  // namespace zeb
