// The operator's moderation of guest messages: the awaiting queue ("Auth"
// rows) and the stack queue ("Stack" rows waiting for the screen). The page
// names the message it works on by id; Authorise carries the text as the
// operator left it in the editor, so an edit is posted only by Authorise.
// Each action may queue its configured SMS reply to the sender.
//
// REQUIRES: loop thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/db/database.h"
#include "console/core/console_context.h"

namespace zeb {

inline constexpr std::string_view kSelectMessageFirst = "You must select a message first";
inline constexpr std::string_view kMessageGone =
    "The message is no longer waiting for authorisation: it was dealt with elsewhere";
inline constexpr std::string_view kEditedMessageGone =
    "The message you edited is no longer waiting for authorisation: it was dealt with elsewhere, and your "
    "edit was not posted";

class ModerationQueue {
 public:
  enum class Outcome {
    kDone,
    // The waiting message's sender or text is empty: the operator is told
    // kSelectMessageFirst and nothing changes.
    kNoSelection,
    // No waiting message has that id (another page acted on it): the
    // operator is told kMessageGone, or kEditedMessageGone when the action
    // carried an edited text, and nothing changes.
    kGone,
  };

  explicit ModerationQueue(ConsoleContext& ctx) : ctx_(ctx) {}
  ModerationQueue(const ModerationQueue&) = delete;
  ModerationQueue& operator=(const ModerationQueue&) = delete;

  // Moves the message to the stack. edited_text: the editor's text, posted
  // with it; nullopt keeps the stored text.
  Outcome Authorise(std::int64_t id, const std::optional<std::string>& edited_text = std::nullopt);
  // Deletes the message.
  Outcome Disregard(std::int64_t id);
  // Replies, marks the sender banned in Numbers and deletes the message.
  // The sender's other waiting messages stay.
  Outcome BanUser(std::int64_t id);

  // Deletes a message of the stack queue ("Delete Message?" was answered
  // Yes on the page). False when no stacked message has that id.
  bool DeleteStackMessage(std::int64_t id);

  // The quick word fields of the "Authorise Messages" tab: the word filter's
  // own "Add" actions. False when the word filter is absent.
  bool AddSafeWord(const std::string& word);
  bool AddFilteredWord(const std::string& word);

  // Rows of the awaiting and the stack query, ascending id.
  std::vector<Row> AwaitingRows();
  std::vector<Row> StackRows();

 private:
  enum class Reply { kAuthorised, kDisregard, kBanned };

  // The selection check; row gets the waiting row when there is one.
  Outcome Select(std::int64_t id, const std::optional<std::string>& edited_text, std::optional<Row>& row);
  void QueueReply(Reply reply, const std::string& stored_number, std::string_view action);
  void Finish();

  ConsoleContext& ctx_;
};

}  // namespace zeb
