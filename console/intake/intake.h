// The message intake as the composition root builds it: the word filter,
// the user registry, the message store, the one dispatch table and
// ProcessMessage, which takes every SMS the inbox poller reads:
//
//   1. clean the text (clean_message_text.h) and trim the number;
//   2. encode the number; from here on only the stored number is used;
//   3. drop a repeat: the same stored number, text, time text and
//      multi-part reference handled before, in this run or an earlier one
//      (the modem may deliver twice, a crash before the modem's copy was
//      deleted delivers it again, and in TestMode it delivers at every
//      poll); the identity is recorded in HandledSms inside the SMS's
//      transaction;
//   4. event log "process_message"; start the rotation when it is stopped;
//   5-7. register the sender, filter the text when the filter is on, drop
//      the message of a banned sender (guarded: "process_message - Add to
//      DB  - ");
//   8. classify and dispatch (guarded: "process_message - Deal with task  -
//      "); the chat kinds only while the chat is active;
//   9. a tag whose reply limit is reached ends here;
//      a message that nothing took (banned sender, an empty "msg", a kind
//      without a handler, a chat kind while the chat is off, a handler that
//      declined or failed) is recorded in the dropped-SMS log, since the
//      poller deletes it from the modem; a banned sender's and an empty
//      message end here, leaving the attention flag;
//   10. the attention flag: set for "msg", "Birthday", "Request" and
//      "Private", cleared for every other kind;
//   11. refresh the counts.
// Any other failure is logged as "process_message - " and goes to step 11.
// Steps 3 to 10 are one transaction: every database effect of the SMS and
// the SMS it sends (the durable send queue is a table) commit together with
// its identity; a step that fails is logged and the others still commit.
// The log entries of the SMS are written after the commit.
//
// Other subsystems fill the dispatch table for their kinds (docs/intake.md
// says what a kind whose subsystem is absent does).
//
// REQUIRES: loop thread; ctx outlives the intake.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "console/core/console_context.h"
#include "console/core/processed_sms.h"
#include "console/intake/classify_message.h"
#include "console/intake/dispatch_table.h"
#include "console/intake/message_store.h"
#include "console/intake/user_registry.h"
#include "console/intake/word_filter.h"

namespace zeb {

inline constexpr std::string_view kProcessMessageLog = "process_message - ";
inline constexpr std::string_view kAddToDbLog = "process_message - Add to DB  - ";
inline constexpr std::string_view kDealWithTaskLog = "process_message - Deal with task  - ";

class Intake {
 public:
  explicit Intake(ConsoleContext& ctx);
  Intake(const Intake&) = delete;
  Intake& operator=(const Intake&) = delete;

  // Makes this intake the console's MessageSink, UserDirectory and
  // WordFilterEditor.
  void Install();
  // Start-up: both word lists from their files. Throws FileError.
  void LoadWordLists();

  // One SMS as the poller read it; reference: the multi-part reference of
  // a message joined from parts, empty for a single SMS. Never throws.
  // Answers whether any of it was kept (not when its transaction failed:
  // the modem's copy must stay to be read again) and the screen message it
  // became.
  ProcessedSms ProcessMessage(const std::string& number, const std::string& text, const std::string& time_text,
                              const std::string& reference = {});

  // The table the other subsystems fill; the intake itself handles "msg",
  // "SetName", "SetGender" and "Stop".
  DispatchTable& dispatch() { return dispatch_; }

  // ActiveTags: the tag words the campaign keeps, in list order.
  void SetActiveTags(std::vector<std::string> tags) { active_tags_ = std::move(tags); }
  const std::vector<std::string>& active_tags() const { return active_tags_; }

  // ChatActive, the "Activate Private Chat" switch; off at every start.
  bool chat_active() const { return chat_active_; }
  void set_chat_active(bool active) { chat_active_ = active; }

  // How long an identity is kept once the modem no longer hands its SMS
  // over (a network that delivers an SMS twice does so within minutes).
  static constexpr std::chrono::hours kKeepHandled{24};
  // After a read of the whole inbox that began at read_started: forgets
  // the identities not seen since then, nor for kKeepHandled. Every SMS the
  // modem holds was handed over in that read, so none of them is forgotten
  // (in TestMode they stay on the modem, and so do their identities).
  // Never throws; a failure is logged.
  void PruneHandled(WallTime read_started);

  // Off only for the crash tests, to show what the identity prevents.
  void set_identity_check(bool on) { identity_check_ = on; }

  WordFilter& word_filter() { return filter_; }
  UserRegistry& users() { return users_; }
  MessageStore& messages() { return messages_; }

 private:
  void Handle(const std::string& number, const std::string& text, const std::string& time_text,
              const std::string& reference, bool& refresh);
  Dispatched Dispatch(const Classification& classification, IncomingMessage message);
  // Records the SMS as handled; false when it was already.
  bool RecordHandled(const std::string& identity);
  // The dropped-SMS log entry: kind, why, the number and the text as read.
  void RecordDropped(MessageKind kind, std::string_view why, const std::string& number, const std::string& text);

  ConsoleContext& ctx_;
  WordFilter filter_;
  UserRegistry users_;
  MessageStore messages_;
  DispatchTable dispatch_;
  std::vector<std::string> active_tags_;
  bool chat_active_ = false;
  bool identity_check_ = true;
};

// The identity of an incoming SMS in HandledSms: the stored number, the
// cleaned text, the time text and the multi-part reference.
std::string SmsIdentity(const std::string& stored_number, const std::string& text, const std::string& time_text,
                        const std::string& reference);
// True for the kinds the chat handles only while it is active.
bool IsChatKind(MessageKind kind);
// True for the kinds that set the attention flag.
bool NeedsAttention(MessageKind kind);

}  // namespace zeb
