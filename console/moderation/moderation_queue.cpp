/*
 * Carries out the operator's decisions on messages in the database. Authorise, Disregard and
 * BanUser share one path: Select fetches the waiting row or refuses, the row is updated or
 * deleted, QueueReply may text the sender, and Finish refreshes the counts. The sender's number
 * comes from the row Select fetched, so a reply does not depend on that row still being in the
 * table. Stacked messages are deleted without a reply.
 */
#include "console/moderation/moderation_queue.h"

#include "common/db/message_state.h"
#include "common/db/queries.h"
#include "common/encoder/stored_text.h"
#include "console/moderation/text_trim.h"

namespace zeb {
namespace {

const std::string_view kAuth = StoredState(MessageState::kAuth);
const std::string_view kStack = StoredState(MessageState::kStack);

// Tests the state as well as the id, so a message already moved to the stack counts as gone and a
// second click cannot act on it again.
constexpr std::string_view kWaitingRow = "SELECT * FROM Messages WHERE id = ? AND State = ?";
constexpr std::string_view kToStack = "UPDATE Messages SET State = ? WHERE id = ? AND State = ?";
constexpr std::string_view kToStackEdited =
    "UPDATE Messages SET State = ?, Msg = ? WHERE id = ? AND State = ?";
constexpr std::string_view kDeleteWaiting = "DELETE FROM Messages WHERE id = ? AND State = ?";
constexpr std::string_view kDeleteStacked = "DELETE FROM Messages WHERE id = ? AND State = ?";
// Compares the number in its stored form, just as the message row holds it; decoding happens in
// QueueReply, for the SMS.
constexpr std::string_view kBanSender = "UPDATE Numbers SET Banned = 1 WHERE UserNumber = ?";

// Operator and chat-system messages come back to moderation after a restart;
// they have no phone to reply to.
bool IsPseudoSender(const std::string& number) { return number == "DJ" || number == "ChatSys"; }

}  // namespace

// The blank check judges the text that would be posted: an edit of "" is refused even when the
// stored text is "Hello", while an edit of "Hi" passes over an empty stored text. On kGone row is
// empty, so callers read it after kDone.
ModerationQueue::Outcome ModerationQueue::Select(std::int64_t id, const std::optional<std::string>& edited_text,
                                                 std::optional<Row>& row) {
  row = ctx_.db.query_one(kWaitingRow, id, kAuth);
  if (!row) return Outcome::kGone;
  const std::string text = edited_text ? *edited_text : (*row)["Msg"].as_text();
  if (IsBlank((*row)["User"].as_text()) || IsBlank(text)) return Outcome::kNoSelection;
  return Outcome::kDone;
}

ModerationQueue::Outcome ModerationQueue::Authorise(std::int64_t id, const std::optional<std::string>& edited_text) {
  std::optional<Row> row;
  if (const Outcome refused = Select(id, edited_text, row); refused != Outcome::kDone) return refused;
  // Text and state change in one statement, so the stack never shows this message with its
  // unedited text.
  if (edited_text)
    ctx_.db.execute(kToStackEdited, kStack, *edited_text, id, kAuth);
  else
    ctx_.db.execute(kToStack, kStack, id, kAuth);
  QueueReply(Reply::kAuthorised, (*row)["Number"].as_text(), "Authorise - ");
  Finish();
  return Outcome::kDone;
}

ModerationQueue::Outcome ModerationQueue::Disregard(std::int64_t id) {
  std::optional<Row> row;
  if (const Outcome refused = Select(id, std::nullopt, row); refused != Outcome::kDone) return refused;
  QueueReply(Reply::kDisregard, (*row)["Number"].as_text(), "Disregard - ");
  ctx_.db.execute(kDeleteWaiting, id, kAuth);
  Finish();
  return Outcome::kDone;
}

ModerationQueue::Outcome ModerationQueue::BanUser(std::int64_t id) {
  std::optional<Row> row;
  if (const Outcome refused = Select(id, std::nullopt, row); refused != Outcome::kDone) return refused;
  const std::string number = (*row)["Number"].as_text();
  QueueReply(Reply::kBanned, number, "BanUser - ");
  ctx_.db.execute(kBanSender, number);
  ctx_.db.execute(kDeleteWaiting, id, kAuth);
  Finish();
  return Outcome::kDone;
}

bool ModerationQueue::DeleteStackMessage(std::int64_t id) {
  // When no row was deleted the counts have not changed, so the refresh is skipped.
  if (ctx_.db.execute(kDeleteStacked, id, kStack) == 0) return false;
  ctx_.RefreshCounts();
  return true;
}

// True means the filter was there to take the word, not that the list grew: a blank word changes
// nothing. The filter's std::invalid_argument passes through to the caller.
bool ModerationQueue::AddSafeWord(const std::string& word) {
  if (!ctx_.with.word_filter) return false;
  ctx_.with.word_filter->AddSafeWord(word);
  return true;
}

bool ModerationQueue::AddFilteredWord(const std::string& word) {
  if (!ctx_.with.word_filter) return false;
  ctx_.with.word_filter->AddFilteredWord(word);
  return true;
}

std::vector<Row> ModerationQueue::AwaitingRows() { return ctx_.db.query(queries::AuthQuery); }
std::vector<Row> ModerationQueue::StackRows() { return ctx_.db.query(queries::MsgStackQuery); }

void ModerationQueue::QueueReply(Reply reply, const std::string& stored_number, std::string_view action) {
  const SetupOptions& o = ctx_.options;
  // The last branch stands for kBanned here and in the choice of text below; a new Reply value
  // needs its own branch in both.
  const bool on = reply == Reply::kAuthorised ? o.SendAuthorisedMsg
                  : reply == Reply::kDisregard ? o.SendDisregardMsg
                                               : o.SendBannedMsg;
  if (!on || !ctx_.with.sms || IsPseudoSender(stored_number)) return;
  const std::string& text = reply == Reply::kAuthorised ? o.AuthorisedSMSMsg
                            : reply == Reply::kDisregard ? o.DisregardSMSMsg
                                                         : o.BannedSMSMsg;
  // A number that does not decode must not stop the action itself.
  ctx_.Guarded(action, [&] { ctx_.with.sms->QueueSMS("+" + DecodeStoredText(stored_number), text); });
}

void ModerationQueue::Finish() { ctx_.RefreshCounts(); }

}  // namespace zeb
