// Winner draws and the winner SMS. The vote draw picks one guest among those
// who voted for the winning answer (the "Send Winner SMS " tab of the voting
// panel); the prize picker picks one among the guests whose messages have
// been on screen this run (the "Prize Picker " tab of the messages panel).
// Both give a fresh authentication code; the last draw of either is the
// winner "Send SMS" texts through the outgoing queue. "Enable prize winner
// sending" switches it all on or off.
//
// Only rows that can win are drawn from (a stored number; on the prize
// picker not the operator's "DJ" nor the chat's "ChatSys"), so a draw ends
// at once, with a message, when there is nobody to draw.
//
// Actions throw Refusal with the message box text, and DatabaseError
// when the table cannot be read (the state then stays as it was).
//
// REQUIRES: loop thread; ctx and random outlive it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/console_context.h"
#include "common/random/random_source.h"

namespace zeb {

// The two tabs with draw controls.
enum class DrawTab { kVote, kPrize };

// The winners and codes lists of one tab, one line per draw in this run.
struct DrawLists {
  std::vector<std::string> winners;  // "User: Sam  Number: +447700900001"
  std::vector<std::string> codes;    // "Auth Code is : 417 - Generated at 21:05 - Fri 7 Mar"
};

class WinnerDraws {
 public:
  WinnerDraws(ConsoleContext& ctx, RandomSource& random);
  WinnerDraws(const WinnerDraws&) = delete;
  WinnerDraws& operator=(const WinnerDraws&) = delete;

  // "Pick Winner" on the vote tab; winning_letter: the chosen radio button
  // ('A' to 'Z'), nullopt when none is.
  void PickVoteWinner(std::optional<char> winning_letter);
  // "Pick Winner" on the prize tab.
  void PickPrizeWinner();

  // "Send SMS" of a tab: confirm is that tab's confirmation box and message
  // its winner message box. Refuses without a winner or without "yes".
  // Without sure only checks (the page then asks its warning question);
  // with sure queues the SMS.
  void SendWinnerSms(const std::string& confirm, const std::string& message, bool sure);

  // "Enable prize winner sending": stored in Setup at once.
  void SetPrizeSending(bool enabled);
  bool prize_sending() const { return ctx_.options.EnablePrizeSending; }

  // The sender's hand-over after an SMS went out.
  void SmsSent();

  const std::string& WinnerNumber() const { return winner_number_; }
  const std::string& WinnerName() const { return winner_name_; }
  int AuthCode() const { return auth_code_; }
  const DrawLists& lists(DrawTab tab) const { return tab == DrawTab::kVote ? vote_lists_ : prize_lists_; }

 private:
  void RequireEnabled() const;
  // Draws one of the rows that from_where selects (the stored number is its
  // first column); refuses with nobody when there are none.
  void Draw(DrawTab tab, const std::string& number_column, const std::string& from_where, std::string_view nobody);
  void Changed();

  ConsoleContext& ctx_;
  RandomSource& random_;
  std::string winner_number_;
  std::string winner_name_;
  int auth_code_ = 0;
  // The SMS of the current draw is queued: its sent step ends the draw.
  bool winner_sms_queued_ = false;
  DrawLists vote_lists_;
  DrawLists prize_lists_;
};

// The SMS text: the name, the message trimmed of blanks and line breaks, the
// code as digits.
std::string WinnerSmsText(const std::string& name, const std::string& message, int code);

}  // namespace zeb
