/*
 * Runs ReadVoteAnswer over a table of texts and checks the kind, the letter and whether a reason
 * is given, then pins the exact wording of one rejection.
 */
#include "console/voting/vote_answer.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

using Kind = VoteAnswer::Kind;

// letter is 0 for each case that is not kLetter, because VoteAnswer leaves it 0 unless a letter
// was found.
struct Case {
  const char* text;
  Kind kind;
  char letter;
};

TEST(ReadVoteAnswerTest, FindsTheLetterOrTellsWhyNot) {
  const Case cases[] = {
      {"b", Kind::kLetter, 'B'},
      {"  b  ", Kind::kLetter, 'B'},
      {"Vote b", Kind::kLetter, 'B'},
      {"VOTE B", Kind::kLetter, 'B'},
      {"vote  b", Kind::kLetter, 'B'},
      {"votevote b", Kind::kLetter, 'B'},
      {"vOtE\tz\r\n", Kind::kLetter, 'Z'},
      // One pass, as a replace-all does: what is left of "vovotete" is "vote".
      {"vovotete", Kind::kRejected, 0},
      {"vote", Kind::kNone, 0},
      {"vote 2", Kind::kNone, 0},
      {"7", Kind::kNone, 0},
      {"", Kind::kNone, 0},
      {"vote ab", Kind::kRejected, 0},
      {"vote b!", Kind::kRejected, 0},
      {"vote \xC3\xA9", Kind::kRejected, 0},
  };
  for (const Case& c : cases) {
    const VoteAnswer answer = ReadVoteAnswer(c.text);
    EXPECT_EQ(answer.kind, c.kind) << c.text;
    EXPECT_EQ(answer.letter, c.letter) << c.text;
    // A reason must be there exactly when the vote is rejected: "vote 2" is kNone and has none.
    EXPECT_EQ(answer.reason.empty(), c.kind != Kind::kRejected) << c.text;
  }
}

TEST(ReadVoteAnswerTest, TheReasonNamesWhatWasLeft) {
  EXPECT_EQ(ReadVoteAnswer("vote ab").reason, "\"AB\" is not one answer letter from A to Z");
}

}  // namespace
}  // namespace zeb
