// Private chat between guests through the venue's number: the five commands
// the intake's dispatch hands over (joinchat, leavechat, "user" + ID and a
// message, blockuser + ID, unblockuser + ID), the operator's block and
// un-block by ID, the "Activate Private Chat" switch (ChatActive) and this
// run's chat log.
//
// Every action that sends an SMS, writes a log row or announces is looked up
// in ChatActionList first (chat_action_list.h): one already carried out in
// this run is skipped. SMS go through the SmsOutbox, announcements through
// the MessageSink as "ChatSys"; pages hear of every change under the topic
// "chat".
//
// The commands log their own failures ("JoinChat - ", ...) and never throw.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/chat/chat_action_list.h"
#include "console/chat/chat_lookups.h"
#include "console/core/console_context.h"

namespace zeb {

// One row of the "Logs and Stats" grid.
struct ChatLogRow {
  std::string activity;
  std::string time;     // "dd/mm/yyyy hh:nn:ss"
  std::string message;  // the relayed text, for relays only
};

class PrivateChat {
 public:
  explicit PrivateChat(ConsoleContext& ctx);
  PrivateChat(const PrivateChat&) = delete;
  PrivateChat& operator=(const PrivateChat&) = delete;

  // What became of a command: kDone when it sent, logged or announced
  // something; kIgnored when it did none of that (an operator-blocked
  // sender, a repeat, an unknown target of a block, a recipient who blocked
  // the sender); kFailed when it failed and has logged why.
  enum class Outcome { kDone, kIgnored, kFailed };

  // number: the sender's stored number; text: the whole message.
  Outcome JoinChat(const std::string& number);
  Outcome LeaveChat(const std::string& number);
  Outcome Chat(const std::string& number, const std::string& text);
  Outcome BlockChat(const std::string& number, const std::string& text);
  Outcome UnBlockChat(const std::string& number, const std::string& text);

  // "Block User via ID number" (on) and "Un-block User via ID number".
  // Throws Refusal for an ID that is not digits or names nobody; a
  // database failure is logged and answers false.
  bool AdminBlockChatUser(const std::string& id, bool on);

  // ChatActive; off at every start, unless the run before ended without
  // closing while it was on (ResumeAfterUnclosedRun). The switch is handed on
  // to whoever reads it (the intake's dispatch, the renderer's chat style)
  // and remembered in zebconf.ini until the console closes.
  bool chat_active() const { return chat_active_; }
  void SetChatActive(bool active);
  // Start-up: a crash while the chat was on must not drop the guests' chat
  // SMS that arrive after the restart; the error log says it is on again.
  void ResumeAfterUnclosedRun();
  // Close: the next start begins with the chat off.
  void ForgetSwitchAtClose();
  void set_on_active_changed(std::function<void(bool)> listener) { on_active_changed_ = std::move(listener); }

  // This run's rows (ChatSessionID = the session stamp), in the order written.
  std::vector<ChatLogRow> ChatLogOfThisRun();

  ChatLookups& lookups() { return lookups_; }

 private:
  Outcome Run(std::string_view log, const std::function<bool()>& body);
  bool Join(const std::string& number);
  bool Relay(const std::string& number, const std::string& text);
  bool Block(const std::string& number, const std::string& text, bool block);
  void SetActiveFlag(const std::string& number, bool active);
  void WriteLog(const std::string& number, const std::string& activity, const std::string& message = {});
  void Send(const std::string& number, const std::string& text);
  void Announce(const std::string& text, const std::string& stamp);
  std::string Stamp() const;
  const std::string& SystemName() const { return ctx_.options.ChatSystemName; }

  ConsoleContext& ctx_;
  ChatLookups lookups_;
  ChatActionList actions_;
  bool chat_active_ = false;
  std::function<void(bool)> on_active_changed_;
};

}  // namespace zeb
