// Votes as guests send them: SMS through the intake's ProcessMessage, which
// classifies them and hands the "DoVote" kind to the voting subsystem, on a
// real database.
#include "console/app/vote_dispatch.h"

#include <gtest/gtest.h>

#include "console/intake/testing/intake_test_console.h"

namespace zeb {
namespace {

class VoteDispatchTest : public ::testing::Test {
 protected:
  VoteDispatchTest() : voting_(console_.ctx()) { RegisterVoteDispatch(console_.intake.dispatch(), voting_); }

  void Sms(const std::string& phone, const std::string& text) {
    console_.loop().advance(Millis(1));  // the error log keys its lines by the millisecond
    console_.intake.ProcessMessage(phone, text, "01/02/2024 21:00:" + std::to_string(10 + ++sent_));
  }
  std::int64_t Votes(char letter) {
    return console_.Count(std::string("SELECT COUNT(*) FROM Votes WHERE ") + letter + " = 1");
  }
  std::vector<std::string> DoVoteLines() {
    std::vector<std::string> lines;
    for (const std::string& line : console_.ErrorLogLines())
      if (line.find("DoVote - ") != std::string::npos) lines.push_back(line);
    return lines;
  }

  testing::IntakeTestConsole console_;
  Voting voting_;
  int sent_ = 0;
};

TEST_F(VoteDispatchTest, WhatEachTextRecords) {
  struct Case {
    const char* text;
    char letter;     // 0: nothing recorded
    bool logged;     // one "DoVote - " line
  };
  const Case cases[] = {
      {"b", 'B', false},       {"Vote b", 'B', false}, {"VOTE B", 'B', false},  {"vote  b", 'B', false},
      {"votevote b", 'B', false}, {" c ", 'C', false},  {"vote", 0, false},      {"vote 2", 0, false},
      {"7", 0, false},         {"vote ab", 0, true},   {"vote b!", 0, true},
  };
  int phone = 100;
  for (const Case& c : cases) {
    const std::int64_t before = console_.Count("SELECT COUNT(*) FROM Votes");
    const std::size_t logged_before = DoVoteLines().size();
    Sms("+447700900" + std::to_string(++phone), c.text);
    EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM Votes") - before, c.letter ? 1 : 0) << c.text;
    if (c.letter) {
      EXPECT_EQ(console_.Count(std::string("SELECT ") + c.letter + " FROM Votes ORDER BY id DESC LIMIT 1"), 1) << c.text;
    }
    EXPECT_EQ(DoVoteLines().size() - logged_before, c.logged ? 1u : 0u) << c.text;
    // What records no vote is gone from the modem all the same: it is on record.
    const std::vector<std::string> dropped = console_.DroppedSms();
    const bool on_record = !dropped.empty() && dropped.back().find(c.text) != std::string::npos &&
                           dropped.back().rfind("DoVote - declined - ", 0) == 0;
    EXPECT_EQ(on_record, c.letter == 0) << c.text;
  }
  EXPECT_EQ(Votes('B'), 5);
  EXPECT_EQ(Votes('C'), 1);
  EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM Messages"), 0);  // no vote is a screen message
}

TEST_F(VoteDispatchTest, OneVotePerNumberAndLetter) {
  Sms("+447700900001", "A");
  Sms("+447700900001", "vote a");
  Sms("+447700900001", "C");
  Sms("+447700900002", "A");
  EXPECT_EQ(Votes('A'), 2);
  EXPECT_EQ(Votes('C'), 1);
  EXPECT_EQ(console_.DroppedSms(), std::vector<std::string>{"DoVote - declined - +447700900001 - vote a"});
  EXPECT_EQ(console_.ctx().counters.SessionVoteCount, 3);
  EXPECT_EQ(voting_.results().labels()[0], "66.7%");
  EXPECT_EQ(voting_.results().total_text(), "3");
  EXPECT_GE(console_.counts.calls, 4);  // the intake refreshes the counts after each
}

}  // namespace
}  // namespace zeb
