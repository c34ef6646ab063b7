/*
 * Runs Voting on a test console with a database, a home folder and a rotation that records its
 * timed screens. A typical test saves a row through Answers, makes the display state from it with
 * SetVote, casts votes through DoVote, and then looks at the counts, the Votes table or the
 * recorded screens. The order matters, since ShowVoting refuses until a SetVote has succeeded.
 */
#include "console/voting/voting.h"

#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"
#include "common/encoder/stored_text.h"
#include "common/settings/settings.h"
#include "console/testing/test_console.h"
#include "console/voting/voting_texts.h"

namespace zeb {
namespace {

using testing::PutFile;

// A home with one registered vote template, "Ballot", and one registered
// template whose file is missing.
void VoteTemplates(const DataHome& home) {
  // Both entries have the type "votes", so choosing "Gone" gets past the lookup by description and
  // fails only on its file.
  PutFile(home.templates_ini(),
          "[Ballot]\r\nfile=800x600\\Ballot\\votes.htm\r\ntype=votes\r\n"
          "[Gone]\r\nfile=gone.htm\r\ntype=votes\r\n");
  PutFile(home.templates() / "800x600" / "Ballot" / "votes.htm", "<#thequestion>");
}

// GoogleTest builds a new fixture for each test, so votes, settings and the session count do not
// carry over from one test to the next.
class VotingTest : public ::testing::Test {
 protected:
  VotingTest() : console_(VoteTemplates), voting_(console_.ctx()) {}

  // The row starts fresh on each call, so letters that are not named are handed to SaveSetup as
  // unset, whatever an earlier call gave them.
  void Answers(std::optional<std::string> question, std::initializer_list<std::pair<char, const char*>> answers) {
    VoteSetupRow row{.question = std::move(question)};
    for (const auto& [letter, text] : answers) row.answers[letter - 'A'] = text;
    voting_.SaveSetup(row);
  }
  // DoVote expects the sender in stored form, so the plain number is encoded first. The outcome is
  // dropped; tests check the table and the counts instead.
  void Vote(const std::string& phone, const std::string& text) { voting_.DoVote(EncodeStoredText(phone), text); }
  std::int64_t VoteRows() { return console_.db().query_one("SELECT COUNT(*) FROM Votes")->at(0).as_int(); }
  // Gives the refusal's text, or an empty text when the action goes through. Any other exception
  // escapes and fails the test.
  std::string Refusal(const std::function<void()>& action) {
    try {
      action();
    } catch (const VotingRefusal& refusal) {
      return refusal.what();
    }
    return "";
  }

  // console_ must be declared before voting_: Voting holds a reference to its context, so the
  // console has to be built first and destroyed last.
  testing::TestConsole console_;
  Voting voting_;
};

TEST_F(VotingTest, SetVoteMakesTheScreenTextsFromTheRow) {
  Answers("Best colour?", {{'A', "Red"}, {'B', "Blue"}, {'D', "Green"}});
  voting_.SetVote("Ballot");

  const VoteTagValues v = voting_.CurrentVoteValues();
  EXPECT_EQ(v.VoteQuestion, "Best colour?");
  EXPECT_EQ(v.AnswerLabels[0], "A) Red");
  // C has no text, so its label is empty and AnswerArray skips it, while D keeps its own letter
  // and index 3.
  EXPECT_EQ(v.AnswerLabels[2], "");
  EXPECT_EQ(v.AnswerLabels[3], "D) Green");
  EXPECT_EQ(v.AnswerArray, R"("A) Red","B) Blue","D) Green")");
  EXPECT_FALSE(v.VoteResultsShown);
  EXPECT_TRUE(v.AnswerInUse[0] && v.AnswerInUse[1] && v.AnswerInUse[3]);
  EXPECT_FALSE(v.AnswerInUse[2]);
  // The choice must reach both the settings in memory and the stored INI value.
  EXPECT_EQ(console_.settings().style.VoteTemplate, "800x600\\Ballot\\votes.htm");
  EXPECT_EQ(ReadSetting(console_.ctx().zebconf, setting::VoteTemplate), "800x600\\Ballot\\votes.htm");
  EXPECT_EQ(voting_.VoteTemplateDescription(), "Ballot");
}

TEST_F(VotingTest, SetVoteRefusals) {
  Answers(std::nullopt, {{'A', "Red"}});
  // Pins the order of the checks: the row has no question throughout, yet the first two refusals
  // are about the template, because the question is looked at last.
  EXPECT_EQ(Refusal([&] { voting_.SetVote(""); }), kSelectTemplate);

  EXPECT_EQ(Refusal([&] { voting_.SetVote("Gone"); }), kVoteTemplateNotFound);
  // A template whose file is missing must not replace the current setting.
  EXPECT_EQ(console_.settings().style.VoteTemplate, "");

  // The template choice stays saved although the question is missing.
  EXPECT_EQ(Refusal([&] { voting_.SetVote("Ballot"); }), kNoVotingQuestion);
  EXPECT_EQ(ReadSetting(console_.ctx().zebconf, setting::VoteTemplate), "800x600\\Ballot\\votes.htm");
  EXPECT_EQ(Refusal([&] { voting_.ShowVoting(); }), kVotingNotSetUp);
}

TEST_F(VotingTest, OneVotePerNumberAndLetterAndTheSessionCount) {
  Vote("+447700900001", "A");
  Vote("+447700900001", "a");
  Vote("+447700900001", "C");
  Vote("+447700900002", "Vote a");
  // Three of the four count: "a" repeats "A" for the same number, while "C" from that number and
  // "Vote a" from another are new. Each recorded vote is a row of its own, so one number can have
  // several.
  EXPECT_EQ(VoteRows(), 3);
  EXPECT_EQ(console_.ctx().counters.SessionVoteCount, 3);
  EXPECT_EQ(console_.db()
                .query_one("SELECT COUNT(*) FROM Votes WHERE UserNumber = ? AND A = 1",
                           EncodeStoredText("+447700900001"))
                ->at(0)
                .as_int(),
            1);
  EXPECT_TRUE(console_.notifier().Saw("votes"));
}

TEST_F(VotingTest, ResultsAreSharesOfAllVotes) {
  struct Case {
    std::vector<const char*> votes;
    std::vector<std::pair<char, const char*>> labels;
    const char* total;
  };
  std::vector<Case> cases = {
      {{"A", "A", "A", "B"}, {{'A', "75.0%"}, {'B', "25.0%"}, {'C', "0.0%"}, {'Z', "0.0%"}}, "4"},
      {{"A", "B", "C"}, {{'A', "33.3%"}, {'B', "33.3%"}, {'C', "33.3%"}}, "3"},
      // A letter without an answer text counts too.
      {{"A", "Q"}, {{'A', "50.0%"}, {'Q', "50.0%"}}, "2"},
  };
  std::vector<const char*> halves(80, "B");  // 23 of 80 is exactly 28.75 %
  std::fill_n(halves.begin(), 23, "A");
  // Halves round up: 28.75 % becomes 28.8% and the other 57 of 80, 71.25 %, becomes 71.3%. The
  // labels may therefore add up to slightly more than 100.
  cases.push_back({halves, {{'A', "28.8%"}, {'B', "71.3%"}}, "80"});
  int voter = 0;
  for (const Case& c : cases) {
    voting_.ResetResults();
    // Each vote needs its own number, or the second "A" of a case would be dropped as a repeat.
    // voter runs on across the cases for that reason.
    for (const char* letter : c.votes) Vote("+44770090" + std::to_string(1000 + ++voter), letter);
    // The first pass checks the figures DoVote left behind, the second those of an explicit
    // recount.
    for (int twice = 0; twice < 2; ++twice) {
      for (const auto& [letter, label] : c.labels) EXPECT_EQ(voting_.results().labels()[letter - 'A'], label) << label;
      EXPECT_EQ(voting_.results().total_text(), c.total);
      voting_.GetVoteResults();  // read afresh from the table: the same figures
    }
  }
  voting_.ResetResults();
  Vote("+447700900001", "A");
  Vote("+447700900002", "B");
  Vote("+447700900003", "B");
  Vote("+447700900004", "B");
  // Scores are percentages as numbers, not fractions: B has 3 of 4 votes, hence 75.
  EXPECT_DOUBLE_EQ(voting_.results().scores()[1], 75);
}

TEST_F(VotingTest, WithoutVotesTheTotalIsZeroAndTheLabelsStay) {
  voting_.GetVoteResults();
  EXPECT_EQ(voting_.results().total_text(), "0");
  // Without votes there is no total to divide by, so the label keeps its initial "0%". A letter
  // without votes reads "0.0%" once others have some.
  EXPECT_EQ(voting_.results().labels()[0], "0%");
  EXPECT_EQ(voting_.results().scores()[0], 0);
}

TEST_F(VotingTest, VotesOfAnEarlierRunCount) {
  // Written straight to the table, past DoVote, as a vote this Voting object has not seen. It must
  // still count, which makes B 1 of 2.
  console_.db().execute("INSERT INTO Votes (UserNumber, B) VALUES ('x', 1)");
  Vote("+447700900001", "A");
  EXPECT_EQ(voting_.results().total_text(), "2");
  EXPECT_EQ(voting_.results().labels()[1], "50.0%");
}

TEST_F(VotingTest, ShowVotingAndShowResultsAreTimedScreensOfTheVoteTemplate) {
  Answers("Best colour?", {{'A', "Red"}});
  voting_.SetVote("Ballot");
  EXPECT_EQ(Refusal([&] { voting_.ShowVotingResults(); }), kVotingNotSetUp);  // needs A and B

  console_.rotation.quick_display_time = Millis(20000);
  voting_.ShowVoting();
  ASSERT_EQ(console_.rotation.timed_screens.size(), 1u);
  EXPECT_EQ(console_.rotation.timed_screens[0].first, "800x600\\Ballot\\votes.htm");
  EXPECT_EQ(console_.rotation.timed_screens[0].second, Millis(20000));

  Answers("Best colour?", {{'A', "Red"}, {'B', "Blue"}});
  voting_.SetVote("Ballot");
  Vote("+447700900001", "B");
  voting_.ShowVotingResults();
  // Two and not three: the refused ShowVotingResults above must not have started a screen.
  EXPECT_EQ(console_.rotation.timed_screens.size(), 2u);
  const VoteTagValues v = voting_.CurrentVoteValues();
  EXPECT_TRUE(v.VoteResultsShown);
  EXPECT_DOUBLE_EQ(v.VoteScores[1], 100);
  EXPECT_EQ(v.VoteTotalText, "1");

  voting_.ShowVoting();
  // Going back to the question hides the results, and the tag values then give B a score of 0
  // where the results screen gave 100.
  EXPECT_FALSE(voting_.CurrentVoteValues().VoteResultsShown);
  EXPECT_EQ(voting_.CurrentVoteValues().VoteScores[1], 0);
}

TEST_F(VotingTest, ResetResultsKeepsTheSessionCountResetAllAndSetVoteClearIt) {
  Answers("Q?", {{'A', "x"}, {'B', "y"}});
  voting_.SetVote("Ballot");
  Vote("+447700900001", "A");
  Vote("+447700900002", "B");

  voting_.ResetResults();
  EXPECT_EQ(VoteRows(), 0);
  EXPECT_EQ(console_.ctx().counters.SessionVoteCount, 2);
  EXPECT_EQ(voting_.results().labels()[0], "0%");

  Vote("+447700900003", "A");
  EXPECT_EQ(voting_.results().labels()[0], "100.0%");
  voting_.SetVote("Ballot");
  EXPECT_EQ(console_.ctx().counters.SessionVoteCount, 0);
  EXPECT_EQ(VoteRows(), 1);  // earlier votes still count
  // The label is back at "0%" although a vote is still in the table: SetVote clears the shown
  // figures, and the next vote or recount brings the old votes back in.
  EXPECT_EQ(voting_.results().labels()[0], "0%");

  Vote("+447700900004", "B");
  voting_.ResetAll();
  EXPECT_EQ(console_.ctx().counters.SessionVoteCount, 0);
  EXPECT_EQ(VoteRows(), 0);
  EXPECT_EQ(console_.db().query_one("SELECT COUNT(*) FROM VoteSetup")->at(0).as_int(), 0);
  EXPECT_EQ(voting_.CurrentVoteValues().VoteQuestion, "");
  EXPECT_EQ(Refusal([&] { voting_.ShowVoting(); }), kVotingNotSetUp);

  // The first edit after "Reset All" makes the row again.
  Answers("Again?", {{'A', "yes"}});
  EXPECT_EQ(voting_.Setup().question, "Again?");
}

TEST_F(VotingTest, TestModeCastsNineSampleVotes) {
  console_.settings().setup.AM = true;
  Answers("Q?", {{'A', "a"}, {'B', "b"}, {'C', "c"}, {'D', "d"}});
  voting_.SetVote("Ballot");
  EXPECT_EQ(console_.ctx().counters.SessionVoteCount, 9);
  EXPECT_EQ(voting_.results().labels()[0], "44.4%");  // A, a, A, a
  // Of the nine votes A has 4, C has 2 and D has 3, which leaves none for B.
  EXPECT_EQ(voting_.results().labels()[2], "22.2%");
  EXPECT_EQ(voting_.results().labels()[3], "33.3%");
  // A second "Set Vote" finds every number has voted for its letter.
  voting_.SetVote("Ballot");
  EXPECT_EQ(console_.ctx().counters.SessionVoteCount, 0);
  EXPECT_EQ(VoteRows(), 9);
}

TEST_F(VotingTest, ChangePictureTakesOnlyPicturesOfThePictureFolders) {
  PutFile(console_.home().picture_messages() / "band.jpg", "jpeg");
  // This file exists, so its refusal below is due to where it lies and not to a missing file.
  PutFile(console_.home().conf() / "zebconf2.jpg", "not a picture folder");
  voting_.ChangePicture(1, "Conf/Picture Messages/band.jpg");
  EXPECT_EQ(voting_.VotePictures()[1], (console_.home().picture_messages() / "band.jpg").generic_string());

  // The names try a way out through "..", a file outside the picture folders, a missing file,
  // another extension and an absolute path. Picture A must still be empty afterwards.
  for (const char* bad : {"Conf/Picture Messages/../zebconf2.jpg", "Conf/zebconf2.jpg", "Conf/Picture Messages/none.jpg",
                          "Conf/Picture Messages/band.txt", "/etc/passwd"})
    EXPECT_THROW(voting_.ChangePicture(0, bad), std::invalid_argument) << bad;
  EXPECT_EQ(voting_.VotePictures()[0], "");
}

TEST_F(VotingTest, VoteTextIsStoredAtOnce) {
  voting_.SetVoteText("Text your answer to");
  EXPECT_EQ(console_.settings().setup.VoteText, "Text your answer to");
  EXPECT_EQ(ReadSetting(console_.ctx().zebconf, setting::VoteText), "Text your answer to");
  // An INI value ends with its line, so a text with a line break could not be read back whole.
  EXPECT_THROW(voting_.SetVoteText("two\nlines"), std::invalid_argument);
}

}  // namespace
}  // namespace zeb
