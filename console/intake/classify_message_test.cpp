/*
 * Checks ClassifyMessage through a fixture that holds the keywords and tags. A test changes those
 * members first and then calls Classify, which reads them afresh. The cases cover the length
 * limits, the order of the tests, counting by character and blank keywords.
 */
#include "console/intake/classify_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeb {
namespace {

struct Case {
  const char* text;
  MessageKind kind;
};

class ClassifyMessageTest : public ::testing::Test {
 protected:
  // The keywords are passed as views of the fixture's members, which outlive the call.
  Classification Classify(std::string_view text) const {
    return ClassifyMessage(text, {.join_group = join, .leave_group = leave, .active_tags = tags});
  }
  std::string join = "JoinGroup";
  std::string leave = "LeaveGroup";
  std::vector<std::string> tags;
};

TEST_F(ClassifyMessageTest, EachRuleAndItsNearMiss) {
  // Near misses sit right at the limits. "blockuser1234" has 13 characters and passes the test for
  // fewer than 14, while "blockuser12345" has 14 and stays kMsg. "nameBob" fails because its fifth
  // character is not a blank, and "name" because it has no fifth character.
  const Case cases[] = {
      {"Hello everyone", MessageKind::kMsg},
      {"", MessageKind::kMsg},
      {"name Bob", MessageKind::kSetName},
      {"NAME Bob", MessageKind::kSetName},
      {"nameBob", MessageKind::kMsg},
      {"name", MessageKind::kMsg},
      {"a", MessageKind::kDoVote},
      {"  b  ", MessageKind::kDoVote},
      {"ab", MessageKind::kMsg},
      {"Vote b", MessageKind::kDoVote},
      {"voters are great", MessageKind::kDoVote},
      {"gender female", MessageKind::kSetGender},
      {"Birthday Sam is 30", MessageKind::kBirthday},
      {"request Song 2", MessageKind::kRequest},
      {"request", MessageKind::kRequest},
      {"pm Hi DJ", MessageKind::kPrivate},
      {"PMs are fine", MessageKind::kPrivate},
      {"joingroup football", MessageKind::kJoinGroup},
      {"LEAVEGROUP football", MessageKind::kLeaveGroup},
      {"stop", MessageKind::kStop},
      {"STOP", MessageKind::kStop},
      {" stop ", MessageKind::kStop},
      {"stop it", MessageKind::kMsg},
      {"stop please", MessageKind::kMsg},
      {"joinchat", MessageKind::kJoinChat},
      {"joinchat now", MessageKind::kMsg},
      {"leavechat", MessageKind::kLeaveChat},
      {"leavechat x", MessageKind::kMsg},
      {"user5 hello", MessageKind::kChat},
      {"User12 are you here", MessageKind::kChat},
      {"blockuser5", MessageKind::kBlockChat},
      {"blockuser1234", MessageKind::kBlockChat},
      {"blockuser12345", MessageKind::kMsg},
      {"unblockuser5", MessageKind::kUnBlockChat},
      {"unblockuser1234", MessageKind::kUnBlockChat},
      {"unblockuser12345", MessageKind::kMsg},
  };
  for (const Case& c : cases) EXPECT_EQ(Classify(c.text).kind, c.kind) << '"' << c.text << '"';
}

TEST_F(ClassifyMessageTest, TheLastMatchingTestWins) {
  // Both keywords overlap fixed words on purpose, so that two tests match the same text.
  join = "join";  // a group keyword that also begins "joinchat"
  leave = "vote";
  tags = {"stop", "party"};
  // The rule numbers count the set calls in ClassifyMessage from the top, so a call inserted there
  // shifts them. "party on" has 8 characters against the tag's 5, which rules out the tag.
  const Case cases[] = {
      {"joinchat", MessageKind::kJoinChat},   // rule 8, then rule 11
      {"join us", MessageKind::kJoinGroup},   // only rule 8
      {"vote a", MessageKind::kLeaveGroup},   // rule 3, then rule 9
      {"u", MessageKind::kDoVote},            // one character
      {"user", MessageKind::kChat},           // rule 13 after nothing else
      {"stop", MessageKind::kRiraZeza},       // a keyword that is also an active tag
      {"PARTY", MessageKind::kRiraZeza},
      {"party on", MessageKind::kMsg},        // begins with the tag but is longer
      {"part", MessageKind::kMsg},
  };
  for (const Case& c : cases) EXPECT_EQ(Classify(c.text).kind, c.kind) << '"' << c.text << '"';
}

TEST_F(ClassifyMessageTest, ATagMessageNamesTheLastMatchingTag) {
  // "win" equals the first and the third tag without regard to case, and the third is met last.
  tags = {"Win", "prize", "WIN"};
  EXPECT_EQ(Classify(" win ").tag_word, "WIN");
  EXPECT_EQ(Classify("Prize").tag_word, "prize");
  // No tag matches here, so tag_word keeps its empty default.
  EXPECT_EQ(Classify("name Bob").tag_word, "");
}

// In UTF-8 "é" takes two bytes and the beer mug four, yet each is one character and so counts as a
// vote.
TEST_F(ClassifyMessageTest, OneCharacterIsCountedAsACharacterNotAsBytes) {
  EXPECT_EQ(Classify("é").kind, MessageKind::kDoVote);
  EXPECT_EQ(Classify("🍺").kind, MessageKind::kDoVote);
  EXPECT_EQ(Classify("stoé").kind, MessageKind::kMsg);
  tags = {"café"};
  // Needs case folding beyond ASCII, and a tag length counted in characters: 4 for "café",
  // although it has 5 bytes.
  EXPECT_EQ(Classify("CAFÉ").kind, MessageKind::kRiraZeza);
}

TEST_F(ClassifyMessageTest, AnEmptyGroupKeywordMatchesNoMessage) {
  join = "";
  leave = "  ";
  // "joingroup x" and "leavegroup x" match only through the configured keywords, so with these
  // blank they are plain messages.
  for (const char* text : {"Hello everyone", "", "joingroup x", "leavegroup x"})
    EXPECT_EQ(Classify(text).kind, MessageKind::kMsg) << text;
  // An empty text and an empty tag both have length 0, so only the blank check in
  // BeginsWithKeyword keeps them from matching.
  tags = {"", " "};
  EXPECT_EQ(Classify("").kind, MessageKind::kMsg);
}

}  // namespace
}  // namespace zeb
