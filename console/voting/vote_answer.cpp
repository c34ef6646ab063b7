/*
 * Reduces a message to a single vote letter. The word "vote" and the spaces go first, then control
 * characters at the ends, and the rest is put in upper case: " Vote: b" becomes ":B" and is
 * rejected, "vote b" gives B.
 */
#include "console/voting/vote_answer.h"

#include <algorithm>
#include <cctype>

namespace zeb {
namespace {

// Needs at <= text.size(); beyond that the unsigned subtraction would wrap and the loop would read
// past the end.
bool IsVoteAt(std::string_view text, std::size_t at) {
  static constexpr std::string_view kVote = "vote";
  if (text.size() - at < kVote.size()) return false;
  for (std::size_t i = 0; i < kVote.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != kVote[i]) return false;
  return true;
}

// One left-to-right pass, as a replace-all does: "vovotete" leaves "vote".
std::string WithoutVoteWords(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    if (IsVoteAt(text, at)) {
      at += 4;
    } else {
      out.push_back(text[at++]);
    }
  }
  return out;
}

// Taking an unsigned char keeps bytes above 127 from turning negative and being trimmed.
bool IsTrimmed(unsigned char c) { return c <= ' '; }

}  // namespace

VoteAnswer ReadVoteAnswer(std::string_view text) {
  std::string answer = WithoutVoteWords(text);
  std::erase(answer, ' ');
  const auto first = std::find_if_not(answer.begin(), answer.end(), [](char c) { return IsTrimmed(c); });
  const auto last = std::find_if_not(answer.rbegin(), answer.rend(), [](char c) { return IsTrimmed(c); }).base();
  // When nothing is left to keep, first is at the end and last at the beginning; the test avoids
  // building a string from that reversed range.
  answer = first < last ? std::string(first, last) : std::string();
  for (char& c : answer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  // all_of is true for an empty string, so a bare "vote" and "vote 12" both return the default
  // answer, not a rejection.
  if (std::all_of(answer.begin(), answer.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
  if (answer.size() == 1 && answer[0] >= 'A' && answer[0] <= 'Z')
    return {.kind = VoteAnswer::Kind::kLetter, .letter = answer[0]};
  return {.kind = VoteAnswer::Kind::kRejected, .reason = "\"" + answer + "\" is not one answer letter from A to Z"};
}

}  // namespace zeb
