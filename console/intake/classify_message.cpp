/*
 * Sorts a message by comparing its trimmed, case-folded characters with fixed words, then with the
 * two group keywords and the active tags. Each match overwrites the kind set before it, so the
 * order of the tests is part of the result.
 */
#include "console/intake/classify_message.h"

#include "console/intake/text_case.h"
#include "console/intake/wide_text.h"

namespace zeb {
namespace {

// A text shorter than the prefix gives a shorter substr, which compares unequal, so no length
// check is needed first.
bool StartsWith(std::u32string_view text, std::u32string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "The text begins with the keyword": its first as many characters as the
// keyword has equal the keyword. A blank keyword would match every text and
// swallow every later message, so it matches none.
bool BeginsWithKeyword(std::u32string_view text, std::string_view keyword) {
  if (TrimText(keyword).empty()) return false;
  return StartsWith(text, FoldedWide(keyword));
}

}  // namespace

Classification ClassifyMessage(std::string_view text, const ClassifyKeywords& keywords) {
  const std::u32string t = FoldedWide(TrimText(text));
  const std::size_t length = t.size();
  Classification result;
  // Never clears a kind: a test that fails leaves the earlier match standing, and kMsg remains
  // when none matches.
  const auto set = [&](bool matches, MessageKind kind) {
    if (matches) result.kind = kind;
  };

  set(StartsWith(t, U"name") && length > 4 && t[4] == U' ', MessageKind::kSetName);
  set(length == 1, MessageKind::kDoVote);
  set(StartsWith(t, U"vote"), MessageKind::kDoVote);
  set(StartsWith(t, U"gender"), MessageKind::kSetGender);
  set(StartsWith(t, U"birthday"), MessageKind::kBirthday);
  set(StartsWith(t, U"request"), MessageKind::kRequest);
  set(StartsWith(t, U"pm"), MessageKind::kPrivate);
  set(BeginsWithKeyword(t, keywords.join_group), MessageKind::kJoinGroup);
  set(BeginsWithKeyword(t, keywords.leave_group), MessageKind::kLeaveGroup);
  set(StartsWith(t, U"stop") && length < 5, MessageKind::kStop);
  set(StartsWith(t, U"joinchat") && length < 9, MessageKind::kJoinChat);
  set(StartsWith(t, U"leavechat") && length < 10, MessageKind::kLeaveChat);
  set(StartsWith(t, U"user"), MessageKind::kChat);
  set(StartsWith(t, U"blockuser") && length < 14, MessageKind::kBlockChat);
  set(StartsWith(t, U"unblockuser") && length < 16, MessageKind::kUnBlockChat);

  // The same beginning and the same length make the whole text equal to the tag. There is no
  // break, so with "Win" and "WIN" both listed the later one gives tag_word, in the list's
  // spelling.
  for (const std::string& tag : keywords.active_tags) {
    if (BeginsWithKeyword(t, tag) && CharacterCount(TrimText(tag)) == length) {
      result.kind = MessageKind::kRiraZeza;
      result.tag_word = tag;
    }
  }
  return result;
}

}  // namespace zeb
