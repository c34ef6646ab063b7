// AddMsg: the one way a screen message enters Messages, for guests' plain
// messages, the operator's ("DJ") and the chat's ("ChatSys"). It writes the
// message line (screen name, ": ", text, " - ", time text) to the message
// log, refuses a line already seen in this run and a message already in the
// table (same sender, text and time text: one the modem gives again after a
// crash), copies the sender's name, gender and chat state into the row,
// picks the first State ("Auth", or "Stack" with AutoMSG and always for "DJ"
// and "ChatSys") and gives each stored row the next value of the bubble
// tracker (0, 1, 0, ...).
//
// REQUIRES: loop thread; ctx and users outlive the store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/core/collaborators.h"
#include "console/core/console_context.h"
#include "console/intake/user_registry.h"

namespace zeb {

class MessageStore final : public MessageSink {
 public:
  MessageStore(ConsoleContext& ctx, UserRegistry& users);
  MessageStore(const MessageStore&) = delete;
  MessageStore& operator=(const MessageStore&) = delete;

  // Stores the message unless its line was seen before or it is stored
  // already, then refreshes the counts. A failure is logged ("AddMsg - ");
  // the row is then not stored.
  void AddMsg(const std::string& sender, const std::string& text, const std::string& time_text) override;
  // AddMsg, answering false when the row could not be stored (a failure,
  // already logged); a line seen before counts as stored.
  bool TryAddMsg(const std::string& sender, const std::string& text, const std::string& time_text);

  // The value the next stored row gets.
  int bubble_tracker() const { return bubble_tracker_; }
  // The id of the row stored last (it may since have been rolled back with
  // its SMS); none before the first.
  std::optional<std::int64_t> last_stored_id() const { return last_stored_id_; }

 private:
  ConsoleContext& ctx_;
  UserRegistry& users_;
  int bubble_tracker_ = 0;
  std::optional<std::int64_t> last_stored_id_;
};

}  // namespace zeb
