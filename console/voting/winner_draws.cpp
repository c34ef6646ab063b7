/*
 * Draws a winner with SQL and holds the draw until its SMS has gone out. The two pick methods
 * check their preconditions and build a FROM and WHERE text; Draw counts those rows, picks one at
 * random and replaces the current winner. SendWinnerSms queues the text for that winner, and
 * SmsSent then ends the draw. Each tab keeps its own lists, but both share one current winner, so
 * a draw on either tab supersedes the last.
 */
#include "console/voting/winner_draws.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>

#include "common/db/message_state.h"
#include "common/db/database.h"
#include "common/encoder/stored_text.h"
#include "common/text/date_format.h"
#include "console/voting/voting_texts.h"

namespace zeb {
namespace {

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which the
  // bytes of non-ASCII text can have as plain char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsTrimmed(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// Skips UTF-8 continuation bytes, which have the form 10xxxxxx: "né" is 3 bytes but counts as 2.
std::size_t CharacterCount(const std::string& utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Codes run from 1: a code of 0 would be a draw that can never be sent.
constexpr std::uint32_t kCodeCount = 999;

}  // namespace

std::string WinnerSmsText(const std::string& name, const std::string& message, int code) {
  const auto first = std::find_if_not(message.begin(), message.end(), IsTrimmed);
  // For a message of blanks only, first is the end and last the beginning, so the test below must
  // choose the empty body. " Well done\n" for Sam with code 417 gives "Sam Well done 417".
  const auto last = std::find_if_not(message.rbegin(), message.rend(), IsTrimmed).base();
  const std::string body = first < last ? std::string(first, last) : std::string();
  return name + " " + body + " " + std::to_string(code);
}

WinnerDraws::WinnerDraws(ConsoleContext& ctx, RandomSource& random) : ctx_(ctx), random_(random) {}

void WinnerDraws::Changed() { ctx_.notifier.Changed("draws"); }

void WinnerDraws::RequireEnabled() const {
  if (!prize_sending()) throw Refusal(std::string(kPrizeSendingDisabled));
}

void WinnerDraws::PickVoteWinner(std::optional<char> winning_letter) {
  RequireEnabled();
  if (ctx_.counters.SessionVoteCount == 0) throw Refusal(std::string(kNobodyVoted));
  // The letter goes into the SQL text as a column name, which cannot be a bound parameter, so this
  // range check must stay ahead of Draw.
  if (!winning_letter || *winning_letter < 'A' || *winning_letter > 'Z')
    throw Refusal(std::string(kNoWinningAnswer));
  // The letter only chooses the column.
  Draw(DrawTab::kVote, "UserNumber",
       std::string(" FROM Votes WHERE ") + *winning_letter + " = 1 AND UserNumber IS NOT NULL AND UserNumber <> ''",
       kNobodyVotedForAnswer);
}

void WinnerDraws::PickPrizeWinner() {
  RequireEnabled();
  if (ctx_.counters.SessionMessageCount == 0) throw Refusal(std::string(kNobodySentMessage));
  Draw(DrawTab::kPrize, "Number",
       " FROM Messages WHERE State = '" + std::string(StoredState(MessageState::kAuthorised)) +
           "' AND Number IS NOT NULL AND Number <> ''"
       " AND Number NOT IN ('DJ', 'ChatSys')",
       kNoGuestOnScreen);
}

void WinnerDraws::Draw(DrawTab tab, const std::string& number_column, const std::string& from_where,
                       std::string_view nobody) {
  const std::int64_t candidates = ctx_.db.query_one("SELECT COUNT(*)" + from_where)->at(0).as_int();
  if (candidates <= 0) throw Refusal(std::string(nobody));
  const int code = static_cast<int>(1 + random_.Uniform(kCodeCount));
  const auto bound = static_cast<std::uint32_t>(
      std::min<std::int64_t>(candidates, std::numeric_limits<std::uint32_t>::max()));
  // An offset into the rows just counted: 3 candidates give 0, 1 or 2. Rows are drawn, not
  // numbers, so a guest with several matching messages has as many chances.
  const std::int64_t pick = random_.Uniform(bound);
  const auto row =
      ctx_.db.query_one("SELECT " + number_column + from_where + " ORDER BY rowid LIMIT 1 OFFSET ?", pick);
  if (!row) throw DatabaseError("the drawn row is no longer there");
  const std::string stored = row->at(0).as_text();
  const std::string number = "+" + DecodeStoredText(stored);
  const std::string name = ctx_.with.users ? ctx_.with.users->Get_UserName(stored) : "";
  const std::string stamp = FormatDateTime("hh:nn - ddd d mmm", ctx_.loop.wall_now());

  // Nothing is stored until the queries and the name lookup have succeeded, so a throw above
  // leaves the previous winner in place.
  winner_number_ = number;
  winner_name_ = name;
  auth_code_ = code;
  // Keeps the sent step of an earlier draw's SMS from clearing this winner before its own SMS is
  // queued.
  winner_sms_queued_ = false;
  DrawLists& lists = tab == DrawTab::kVote ? vote_lists_ : prize_lists_;
  lists.winners.push_back("User: " + winner_name_ + "  Number: " + winner_number_);
  lists.codes.push_back("Auth Code is : " + std::to_string(auth_code_) + " - Generated at " + stamp);
  Changed();
}

void WinnerDraws::SendWinnerSms(const std::string& confirm, const std::string& message, bool sure) {
  RequireEnabled();
  if (winner_number_.empty() || auth_code_ <= 0) throw Refusal(std::string(kSelectWinnerFirst));
  if (Lower(confirm) != "yes") throw Refusal(std::string(kTypeYes));
  if (CharacterCount(message) > kWinnerMessageLimit)
    throw std::invalid_argument("The winner message can hold at most 140 characters");
  // The checks above run either way, so the operator sees a refusal before being asked to confirm.
  if (!sure) return;
  if (!ctx_.with.sms) throw std::runtime_error("No SMS can be sent: the GSM link is not running");
  ctx_.with.sms->QueueSMS(winner_number_, WinnerSmsText(winner_name_, message, auth_code_));
  winner_sms_queued_ = true;
  Changed();
}

void WinnerDraws::SmsSent() {
  // Only the SMS of this draw ends it: a moderation reply that goes out
  // between a draw and its "Send SMS" leaves the winner as drawn.
  if (!winner_sms_queued_) return;
  winner_sms_queued_ = false;
  winner_name_.clear();
  // The number stays, but a code of 0 is enough for SendWinnerSms to refuse, so a new draw is
  // needed before the next SMS.
  auth_code_ = 0;
  Changed();
}

void WinnerDraws::SetPrizeSending(bool enabled) {
  // The database comes first: if the update throws, the option in memory keeps its old value.
  ctx_.db.execute("UPDATE Setup SET EnablePrizeSending = ? WHERE rowid = (SELECT MIN(rowid) FROM Setup)", enabled);
  ctx_.options.EnablePrizeSending = enabled;
  Changed();
}

}  // namespace zeb
