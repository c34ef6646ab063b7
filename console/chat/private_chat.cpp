/*
 * Carries out the chat commands guests send by SMS and the operator's block and on/off switch. The
 * work runs inside Run, which turns a failure into an error log line and an Outcome.
 * ChatActionList decides whether an action is new before its log row, SMS and announcement are
 * made, so a repeated SMS has no second effect. Numbers travel in stored form and are decoded only
 * in Send.
 */
#include "console/chat/private_chat.h"

#include "common/db/db_time.h"
#include "common/db/queries.h"
#include "common/encoder/stored_text.h"
#include "common/settings/settings.h"
#include "common/text/date_format.h"
#include "console/chat/chat_text.h"
#include "console/chat/chat_texts.h"

namespace zeb {

namespace ct = chat_text;

// Building actions_ drops and remakes the temporary action table, so a second PrivateChat on the
// same connection also empties the first one's list.
PrivateChat::PrivateChat(ConsoleContext& ctx) : ctx_(ctx), lookups_(ctx), actions_(ctx.db) {}

std::string PrivateChat::Stamp() const { return FormatDateTime(ct::kStampFormat, ctx_.loop.wall_now()); }

// body returns false when nothing happened that the pages should show; that gives kIgnored and no
// notice. The pages are told after a failure as well as after a success.
PrivateChat::Outcome PrivateChat::Run(std::string_view log, const std::function<bool()>& body) {
  bool done = false;
  const bool ran = ctx_.Guarded(log, [&] { done = body(); });
  if (ran && !done) return Outcome::kIgnored;
  ctx_.notifier.Changed("chat");
  return ran ? Outcome::kDone : Outcome::kFailed;
}

// Also called for a user who is active already, to bring LastUsed up to date. Every row holding
// the number changes, as imports may have left it twice.
void PrivateChat::SetActiveFlag(const std::string& number, bool active) {
  ctx_.db.execute("UPDATE Numbers SET ActiveChatUser = ?, LastUsed = ? WHERE UserNumber = ?", active,
                  ToDbTime(ctx_.loop.wall_now()), number);
}

// An empty message is stored as null. The session stamp ties the row to this run, and
// ChatLogOfThisRun asks for rows by it.
void PrivateChat::WriteLog(const std::string& number, const std::string& activity, const std::string& message) {
  ctx_.db.execute(
      "INSERT INTO ChatLogs (UserNumber, Time, Activity, Message, ChatSessionID) VALUES (?, ?, ?, ?, ?)", number,
      ToDbTime(ctx_.loop.wall_now()), activity, message.empty() ? std::optional<std::string>() : message,
      ctx_.session.stamp);
}

// Without an SMS queue the text is dropped and the caller carries on, so log rows and flags do not
// depend on it.
void PrivateChat::Send(const std::string& number, const std::string& text) {
  if (ctx_.with.sms) ctx_.with.sms->QueueSMS("+" + DecodeStoredText(number), text);
}

void PrivateChat::Announce(const std::string& text, const std::string& stamp) {
  if (ctx_.with.messages) ctx_.with.messages->AddMsg(std::string(ct::kChatSender), text, stamp);
}

PrivateChat::Outcome PrivateChat::JoinChat(const std::string& number) {
  // Checked before Run, so a blocked sender causes no write and no notice to the pages.
  if (lookups_.IsChatUserAdminBlocked(number)) return Outcome::kIgnored;
  return Run(ct::kJoinChatLog, [&] { return Join(number); });
}

bool PrivateChat::Join(const std::string& number) {
  const std::string stamp = Stamp();
  // The action text holds the time to the second: the same join repeated within that second stops
  // here, while a later one is a new action.
  if (!actions_.Take(ChatActionList::Join(number, stamp))) return false;
  SetActiveFlag(number, true);
  const std::string id = lookups_.GetChatUserID(number);
  WriteLog(number, ct::JoinedActivity(id));
  Send(number, ct::WelcomeSms(SystemName(), id, ctx_.options.ChatJoinMessage));
  Announce(ct::JoinedActivity(id) + " " + SystemName(), stamp);
  return true;
}

// There is no admin block check here, so a blocked number can still leave.
PrivateChat::Outcome PrivateChat::LeaveChat(const std::string& number) {
  return Run(ct::kLeaveChatLog, [&] {
    const std::string stamp = Stamp();
    // Comes before Take because the leave text carries no time: when it was taken earlier in the
    // run, the flag must still be cleared.
    SetActiveFlag(number, false);
    if (!actions_.Take(ChatActionList::Leave(number))) return false;
    const std::string id = lookups_.GetChatUserID(number);
    WriteLog(number, ct::LeftActivity(id));
    Announce(ct::LeftActivity(id) + " " + SystemName(), stamp);
    return true;
  });
}

PrivateChat::Outcome PrivateChat::Chat(const std::string& number, const std::string& text) {
  if (lookups_.IsChatUserAdminBlocked(number)) return Outcome::kIgnored;
  return Run(ct::kChatLog, [&] { return Relay(number, text); });
}

bool PrivateChat::Relay(const std::string& number, const std::string& text) {
  // Counts every text that gets this far, whether or not it can be passed on.
  ++ctx_.counters.SessionMessageCount;
  // Returned by the early exits below, so a sender who joined with this text is still reported as
  // kDone and the pages hear of it, even when nothing was relayed.
  bool joined = false;
  if (lookups_.ActiveChatUser(number)) {
    SetActiveFlag(number, true);
  } else {
    joined = Join(number);  // a first message joins the sender, welcome SMS and all
  }
  const std::string sender_id(TrimBlanks(lookups_.GetChatUserID(number)));
  const RelayParts parts = SplitRelay(text);
  // Stays empty unless the ID is digits, has a row with a number, and that user is active. "hello
  // there" gives the target "hello", fails the digit check and ends as not found.
  std::string target;
  if (IsDigitsOnly(parts.target_id)) target = lookups_.GetChatUserNumber(parts.target_id);
  if (!target.empty() && !lookups_.ActiveChatUser(target)) target.clear();

  if (target.empty()) {
    // The action text leaves out the message, so a sender is told about the same unknown ID once
    // per run, whatever else the texts say.
    if (!actions_.Take(ChatActionList::NotFound(parts.target_id, sender_id))) return joined;
    WriteLog(number, ct::NotFoundActivity(sender_id, parts.target_id), parts.body);
    Send(number, ct::NotFoundSms(SystemName()));
    return true;
  }
  // The recipient has blocked the sender: nothing happens, and the sender is not told.
  if (lookups_.IsChatUserBlocked(number, target)) return joined;
  // Here the message is part of the action, so different texts to one user all pass, while the
  // same text to the same user passes once per run.
  if (!actions_.Take(ChatActionList::Relay(number, sender_id, parts.target_id, parts.body))) return joined;
  WriteLog(number, ct::RelayActivity(sender_id, parts.target_id), parts.body);
  Send(target, ct::RelaySms(sender_id, parts.body));
  return true;
}

PrivateChat::Outcome PrivateChat::BlockChat(const std::string& number, const std::string& text) {
  if (lookups_.IsChatUserAdminBlocked(number)) return Outcome::kIgnored;
  return Run(ct::kBlockChatLog, [&] { return Block(number, text, true); });
}

PrivateChat::Outcome PrivateChat::UnBlockChat(const std::string& number, const std::string& text) {
  if (lookups_.IsChatUserAdminBlocked(number)) return Outcome::kIgnored;
  return Run(ct::kUnBlockChatLog, [&] { return Block(number, text, false); });
}

bool PrivateChat::Block(const std::string& number, const std::string& text, bool block) {
  const std::string own_id(TrimBlanks(lookups_.GetChatUserID(number)));
  // "BlockUser 7" becomes "7". Un-blocking needs its own longer word, as taking only "blockuser"
  // out of "unblockuser 7" would leave "un 7", which is not an ID.
  const std::string target_id(TrimBlanks(RemoveAllNoCase(TrimBlanks(text), block ? "blockuser" : "unblockuser")));
  // The target need not have joined the chat.
  const std::string target = IsDigitsOnly(target_id) ? lookups_.GetChatUserNumber(target_id) : std::string();
  if (target.empty()) return false;
  // Both texts are built because taking one forgets the other: block, un-block, block are three
  // new actions, but a second block straight after the first is ignored.
  const std::string blocked = ChatActionList::Block(number, own_id, target_id);
  const std::string unblocked = ChatActionList::UnBlock(number, own_id, target_id);
  if (!actions_.Take(block ? blocked : unblocked)) return false;
  // Blocking again after an un-block (and the reverse) is a new action.
  actions_.Forget(block ? unblocked : blocked);
  if (block) {
    ctx_.db.execute(
        "INSERT INTO ChatBlockedUsers (UserNumber, BlockedNumber, Time, ChatSessionID) VALUES (?, ?, ?, ?)", number,
        target, ToDbTime(ctx_.loop.wall_now()), ctx_.session.stamp);
    WriteLog(number, ct::BlockActivity(own_id, target_id));
    Send(target, ct::BlockedSms(own_id));
  } else {
    // Removes all rows of the pair, including those from blocks made in earlier runs.
    ctx_.db.execute("DELETE FROM ChatBlockedUsers WHERE UserNumber = ? AND BlockedNumber = ?", number, target);
    WriteLog(number, ct::UnBlockActivity(own_id, target_id));
    Send(target, ct::UnBlockedSms(own_id));
  }
  return true;
}

// The refusals are thrown before Run, so they reach the operator as message text instead of being
// caught and logged as failures.
bool PrivateChat::AdminBlockChatUser(const std::string& id_text, bool on) {
  const std::string id(TrimBlanks(id_text));
  if (!IsDigitsOnly(id)) throw Refusal(std::string(ct::kIdNotDigits));
  const std::string stamp = Stamp();
  const std::string number = lookups_.GetChatUserNumber(id);
  if (number.empty()) throw Refusal(ct::NoSuchUser(id));
  return Run(ct::kAdminBlockLog, [&] {
               ctx_.db.execute("UPDATE Numbers SET AdminBlocked = ? WHERE ID = ?", on, std::stoll(id));
               // The flag is stored by now, so a repeat still counts as success; only the log row,
               // SMS and announcement are left out.
               if (!actions_.Take(ChatActionList::AdminBlock(number, stamp))) return true;
               WriteLog({}, ct::AdminBlockActivity(on, id));
               Send(number, ct::AdminBlockSms(on, SystemName()));
               Announce(ct::AdminBlockAnnouncement(on, id, SystemName()), stamp);
               return true;
             }) != Outcome::kFailed;
}

// Memory changes first and the write is guarded, so the switch works for this run even when the
// setting cannot be stored.
void PrivateChat::SetChatActive(bool active) {
  chat_active_ = active;
  ctx_.Guarded(ct::kChatSetupLog, [&] { WriteSetting(ctx_.zebconf, setting::ChatActive, active); });
  if (on_active_changed_) on_active_changed_(active);
  ctx_.notifier.Changed("chat");
}

// A setting still on means the last run ended without ForgetSwitchAtClose, which writes it off. If
// it cannot be read, was_on stays false and the chat stays off.
void PrivateChat::ResumeAfterUnclosedRun() {
  bool was_on = false;
  ctx_.Guarded(ct::kChatSetupLog, [&] { was_on = ReadSetting(ctx_.zebconf, setting::ChatActive); });
  if (!was_on) return;
  SetChatActive(true);
  ctx_.logs.WriteErrorLog(std::string(ct::kChatResumed));
}

// Changes only the stored setting; the chat's state in memory and the listener are left alone.
void PrivateChat::ForgetSwitchAtClose() {
  ctx_.Guarded(ct::kChatSetupLog, [&] { WriteSetting(ctx_.zebconf, setting::ChatActive, false); });
}

std::vector<ChatLogRow> PrivateChat::ChatLogOfThisRun() {
  std::vector<ChatLogRow> rows;
  for (const Row& row : ctx_.db.query(queries::ChatLogQuery, ctx_.session.stamp)) {
    const std::string time = row["Time"].as_text();
    // An empty time is passed on as it is, since there is nothing for FromDbTime to convert.
    rows.push_back({.activity = row["Activity"].as_text(),
                    .time = time.empty() ? time : FormatDateTime(ct::kStampFormat, FromDbTime(time)),
                    .message = row["Message"].as_text()});
  }
  return rows;
}

}  // namespace zeb
