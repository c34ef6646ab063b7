#include "console/intake/intake.h"

#include <algorithm>

#include "common/db/database.h"
#include "common/db/db_time.h"
#include "common/encoder/stored_text.h"
#include "console/intake/clean_message_text.h"
#include "console/intake/text_case.h"

namespace zeb {

namespace {

// Why a message that was not taken is in the dropped-SMS log.
std::string_view DropReason(Dispatched outcome) {
  switch (outcome) {
    case Dispatched::kDeclined: return "declined";
    case Dispatched::kFailed: return "failed";
    case Dispatched::kNoHandler: return "no handler";
    // These two give an empty reason that is never logged: Handle returns early on kEndsHere and
    // skips the drop on kTaken.
    case Dispatched::kTaken:
    case Dispatched::kEndsHere: break;
  }
  return {};
}

}  // namespace

std::string SmsIdentity(const std::string& stored_number, const std::string& text, const std::string& time_text,
                        const std::string& reference) {
  // A single SMS keeps the identity it had before references were part of
  // it, so rows recorded then still match.
  std::string identity = stored_number + ": " + text + " - " + time_text;
  if (!reference.empty()) identity += " - parts " + reference;
  return identity;
}

// Kinds not listed answer false, so a new chat kind must be added here or it is dispatched even
// while the chat is off.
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

// Members are built in the order intake.h declares them. users_ is given filter_ and messages_ is
// given users_, so that order must stay.
Intake::Intake(ConsoleContext& ctx)
    : ctx_(ctx), filter_(ctx.home, ctx.loop, ctx.notifier), users_(ctx, filter_), messages_(ctx, users_) {
  // The handlers hold this, so the table works only while this object stays in place. Returning
  // Dispatched selects the overload that can report a failure; the bool handlers below return
  // false, which means kTaken.
  dispatch_.Set(MessageKind::kMsg, [this](const IncomingMessage& m) {
    return messages_.TryAddMsg(m.stored_number, m.text, m.time_text) ? Dispatched::kTaken : Dispatched::kFailed;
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

// The context receives pointers to members, so they must not be used after this intake is
// destroyed.
void Intake::Install() {
  ctx_.with.messages = &messages_;
  ctx_.with.users = &users_;
  ctx_.with.word_filter = &filter_;
}

void Intake::LoadWordLists() {
  filter_.LoadFilterWords();
  filter_.LoadSafeWords();
}

ProcessedSms Intake::ProcessMessage(const std::string& number, const std::string& text, const std::string& time_text,
                                    const std::string& reference) {
  bool refresh = true;
  const std::optional<std::int64_t> stored_before = messages_.last_stored_id();
  // Its log entries follow the commit: a crash before it loses them with
  // the effects they tell of, and the SMS read again writes them once.
  ctx_.logs.Hold();
  const bool kept = ctx_.Guarded(kProcessMessageLog, [&] {
    // Its identity, its sender, its row, what its handler stores and the SMS
    // it sends commit as one, and only this SMS: one that fails rolls back
    // no other.
    Transaction transaction(ctx_.db);
    Handle(number, text, time_text, reference, refresh);
    transaction.commit();
  });
  ctx_.Guarded(kProcessMessageLog, [&] { ctx_.logs.Release(); });
  if (refresh) ctx_.Guarded(kProcessMessageLog, [&] { ctx_.RefreshCounts(); });
  const std::optional<std::int64_t> stored = messages_.last_stored_id();
  return {.kept = kept, .message_id = kept && stored != stored_before ? stored : std::nullopt};
}

void Intake::Handle(const std::string& number, const std::string& text, const std::string& time_text,
                    const std::string& reference, bool& refresh) {
  const WallTime started = ctx_.loop.wall_now();
  const std::string trimmed_number(TrimText(number));
  IncomingMessage message;
  message.text = CleanMessageText(text);
  message.stored_number = EncodeStoredText(trimmed_number);
  message.time_text = time_text;

  if (!RecordHandled(SmsIdentity(message.stored_number, message.text, time_text, reference))) return;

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

  const Classification classification =
      ClassifyMessage(message.text, {.join_group = ctx_.settings.setup.JoinGroup,
                                     .leave_group = ctx_.settings.setup.LeaveGroup,
                                     .active_tags = active_tags_});
  const auto drop = [&](std::string_view why) { RecordDropped(classification.kind, why, trimmed_number, text); };
  if (banned) {
    drop("banned sender");
    return;
  }
  // Nothing to show, and a row that no action could remove.
  if (classification.kind == MessageKind::kMsg && TrimText(message.text).empty()) {
    drop("empty after cleaning");
    return;
  }

  Dispatched outcome = Dispatched::kDeclined;
  std::string_view dropped_because = "chat not active";
  if (!IsChatKind(classification.kind) || chat_active_) {
    outcome = Dispatched::kFailed;  // unless the handler returns
    ctx_.Guarded(kDealWithTaskLog, [&] { outcome = Dispatch(classification, std::move(message)); });
    dropped_because = DropReason(outcome);
  }
  if (outcome == Dispatched::kEndsHere) {
    refresh = false;
    return;
  }
  if (outcome != Dispatched::kTaken) drop(dropped_because);
  ctx_.ui.SetAttention(NeedsAttention(classification.kind));
}

bool Intake::RecordHandled(const std::string& identity) {
  // Recorded in the SMS's own transaction: it is handled exactly when its
  // effects are committed, across restarts (TestMode reads it at every poll).
  // Handled is when the modem last handed it over: one still on the modem
  // is kept as long as it is there (PruneHandled).
  const std::string now = ToDbTime(ctx_.loop.wall_now());
  const bool first_time =
      ctx_.db.execute("INSERT OR IGNORE INTO HandledSms (Identity, Handled) VALUES (?, ?)", identity, now) == 1;
  if (!first_time) ctx_.db.execute("UPDATE HandledSms SET Handled = ? WHERE Identity = ?", now, identity);
  return first_time || !identity_check_;
}

void Intake::PruneHandled(WallTime read_started) {
  ctx_.Guarded("PruneHandled - ", [&] {
    const WallTime cutoff = std::min(read_started, ctx_.loop.wall_now() - kKeepHandled);
    ctx_.db.execute("DELETE FROM HandledSms WHERE Handled < ?", ToDbTime(cutoff));
  });
}

// Takes the message by value so that the tag word can be added before the handler sees it.
Dispatched Intake::Dispatch(const Classification& classification, IncomingMessage message) {
  message.tag_word = classification.tag_word;
  return dispatch_.Dispatch(classification.kind, message);
}

void Intake::RecordDropped(MessageKind kind, std::string_view why, const std::string& number,
                           const std::string& text) {
  // Has its own guard so that a failed log write does not leave Handle by exception and skip the
  // commit.
  ctx_.Guarded(kProcessMessageLog, [&] {
    ctx_.logs.WriteDroppedSmsLog(std::string(KindName(kind)) + " - " + std::string(why) + " - " + number + " - " +
                                 text);
  });
}

}  // namespace zeb
