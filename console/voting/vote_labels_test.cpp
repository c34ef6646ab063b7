/*
 * Checks the label and list texts for filled, blank and null answers, and that quotes, line
 * breaks, tags and U+2028 come out escaped.
 */
#include "console/voting/vote_labels.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(AnswerArrayTest, ListsTheFilledAnswersInLetterOrderWithoutATrailingComma) {
  AnswerFields answers;
  answers[0] = "Red";
  answers[1] = " Blue ";
  answers[2] = "   ";  // blank
  answers[3] = "Green";
  EXPECT_EQ(AnswerArray(answers), R"("A) Red","B)  Blue ","D) Green")");
  EXPECT_EQ(AnswerLabel('B', answers[1]), "B)  Blue ");
  EXPECT_EQ(AnswerLabel('C', answers[2]), "");
  // Field 4 was never assigned, so this covers a null field, while field 2 above covers one of
  // spaces.
  EXPECT_EQ(AnswerLabel('E', answers[4]), "");
  EXPECT_EQ(AnswerArray(AnswerFields{}), "");
}

TEST(AnswerArrayTest, AnAnswerCannotEndItsStringOrTheScript) {
  AnswerFields answers;
  answers[0] = R"(Say "hi" \o/)";
  answers[1] = "two\r\nlines</script><script>alert(1)</script>";
  answers[2] = "it's \xE2\x80\xA8 here";
  EXPECT_EQ(AnswerArray(answers),
            R"("A) Say \"hi\" \\o/","B) two\r\nlines\x3C/script>\x3Cscript>alert(1)\x3C/script>",)"
            R"("C) it\'s \u2028 here")");
}

}  // namespace
}  // namespace zeb
