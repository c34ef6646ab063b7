#include "console/intake/message_store.h"

#include "common/db/message_state.h"
#include "common/db/db_time.h"
#include "console/intake/text_case.h"

namespace zeb {

MessageStore::MessageStore(ConsoleContext& ctx, UserRegistry& users) : ctx_(ctx), users_(users) {}

void MessageStore::AddMsg(const std::string& sender, const std::string& text, const std::string& time_text) {
  TryAddMsg(sender, text, time_text);
}

bool MessageStore::TryAddMsg(const std::string& sender, const std::string& text, const std::string& time_text) {
  if (ctx_.logs.event_log_enabled()) ctx_.logs.WriteEventLog("AddMsg");
  const bool stored = ctx_.Guarded("AddMsg - ", [&] {
    const UserRegistry::SenderDetails details = users_.Describe(sender);
    if (!ctx_.logs.WriteMessageLog(details.name + ": " + text + " - " + time_text)) return;
    // The modem keeps what it was not yet told to delete, so after a crash a
    // message already stored is read again: the table itself remembers it.
    if (ctx_.db.query_one("SELECT 1 FROM Messages WHERE Number = ? AND Time = ? AND Msg = ? COLLATE BINARY LIMIT 1",
                          sender, TrimText(time_text), TrimText(text))) {
      return;
    }
    const bool pseudo_sender = sender == kOperatorSender || sender == kChatSystemSender;
    const std::string_view state =
        StoredState(pseudo_sender || ctx_.settings.setup.AutoMSG ? MessageState::kStack : MessageState::kAuth);
    ctx_.db.execute(
        "INSERT INTO Messages (Number, UserID, User, Gender, Msg, Time, State, TimeStamp, ActiveChatUser, "
        "BubbleTracker) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        sender, details.user_id, details.name, details.gender, TrimText(text), TrimText(time_text), state,
        ToDbTime(ctx_.loop.wall_now()), details.active_chat_user, bubble_tracker_);
    last_stored_id_ = ctx_.db.last_insert_id();
    // Counted once the row is in, so the session count never runs ahead of the table.
    ++ctx_.counters.SessionMessageCount;
    bubble_tracker_ = bubble_tracker_ == 1 ? 0 : 1;
  });
  ctx_.RefreshCounts();
  return stored;
}

}  // namespace zeb
