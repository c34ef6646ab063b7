/*
 * Exercises WinnerDraws on a test console. The helpers write votes and on-screen messages straight
 * into the database, a scripted random source decides each draw, and the tests read back the
 * winner, the code, the lists of both tabs and the SMS sent. A draw asks for random numbers twice,
 * first for the code and then for the winner's place among the candidates, so scripts are written
 * in that order. Draws and sends that are turned down throw a Refusal, whose text the tests
 * compare.
 */
#include "console/voting/winner_draws.h"

#include <gtest/gtest.h>

#include <deque>

#include "common/encoder/stored_text.h"
#include "console/testing/test_console.h"
#include "console/voting/voting_texts.h"

namespace zeb {
namespace {

// Hands out the values a test scripts, each taken modulo the bound asked for.
class ScriptedRandom final : public RandomSource {
 public:
  // Records the bound before answering, so a test can check how many candidates a draw saw. Once
  // the script has run out the value is 0, which gives code 1 and the first candidate. The bound
  // must not be 0, because it is the divisor.
  std::uint32_t Uniform(std::uint32_t upper_bound) override {
    bounds.push_back(upper_bound);
    std::uint32_t value = 0;
    if (!values.empty()) {
      value = values.front();
      values.pop_front();
    }
    return value % upper_bound;
  }
  std::deque<std::uint32_t> values;
  std::vector<std::uint32_t> bounds;
};

struct Names final : UserDirectory {
  std::string Get_UserName(const std::string& sender) override { return "Name of " + DecodeStoredText(sender); }
  std::string Get_Gender(const std::string&) override { return ""; }
};

class WinnerDrawsTest : public ::testing::Test {
 protected:
  WinnerDrawsTest() : draws_(console_.ctx(), random_) {
    // Set after draws_ is built, so the names the tests expect depend on the directory being
    // looked up through the context at draw time.
    console_.ctx().with.users = &names_;
    // Draws and sends are refused while prize sending is off, so every fixture test starts with it
    // on.
    draws_.SetPrizeSending(true);
  }

  // The letter becomes part of the SQL as a column name, while the number is bound as a parameter.
  // The session counter is raised by hand to agree with the inserted row.
  void Voted(const std::string& phone, char letter) {
    console_.db().execute(std::string("INSERT INTO Votes (UserNumber, ") + letter + ") VALUES (?, 1)",
                          phone.empty() ? phone : EncodeStoredText(phone));
    ++console_.ctx().counters.SessionVoteCount;
  }
  // Stores the number exactly as given: callers encode phone numbers themselves, while senders
  // such as "DJ" go in plain.
  void OnScreen(const std::string& number, const char* state = "Authorised") {
    console_.db().execute("INSERT INTO Messages (Number, Msg, State) VALUES (?, 'hi', ?)", number, state);
    ++console_.ctx().counters.SessionMessageCount;
  }
  // Gives the text of the refusal, or an empty string when the action went through. Other
  // exceptions pass on to the test. The type is written zeb::Refusal because this method's name
  // hides it here.
  std::string Refusal(const std::function<void()>& action) {
    try {
      action();
    } catch (const zeb::Refusal& refusal) {
      return refusal.what();
    }
    return "";
  }

  // Declared before draws_ because members are built in this order: draws_ takes the context and
  // the random source in its constructor, and is destroyed before them.
  testing::TestConsole console_;
  ScriptedRandom random_;
  Names names_;
  WinnerDraws draws_;
};

TEST_F(WinnerDrawsTest, VoteDrawPicksAVoterOfTheWinningAnswerWithAFreshCode) {
  Voted("+447700900001", 'A');
  Voted("+447700900002", 'B');
  Voted("", 'B');  // no number: never drawn
  Voted("+447700900003", 'B');

  // 416 % 999 + 1 gives code 417. Then 1 picks the second usable voter for B, the one ending in
  // 0003, since the vote without a number is not counted.
  random_.values = {416, 1};
  draws_.PickVoteWinner('B');
  EXPECT_EQ(random_.bounds, (std::vector<std::uint32_t>{999, 2}));  // codes 1 to 999; two usable voters
  EXPECT_EQ(draws_.WinnerNumber(), "+447700900003");
  EXPECT_EQ(draws_.WinnerName(), "Name of 447700900003");
  EXPECT_EQ(draws_.AuthCode(), 417);
  const DrawLists& lists = draws_.lists(DrawTab::kVote);
  ASSERT_EQ(lists.winners.size(), 1u);
  EXPECT_EQ(lists.winners[0], "User: Name of 447700900003  Number: +447700900003");
  // Only the start is compared, because the line goes on with when the code was generated.
  EXPECT_TRUE(lists.codes[0].starts_with("Auth Code is : 417 - Generated at ")) << lists.codes[0];
  EXPECT_TRUE(draws_.lists(DrawTab::kPrize).winners.empty());
}

TEST_F(WinnerDrawsTest, VoteDrawRefusals) {
  EXPECT_EQ(Refusal([&] { draws_.PickVoteWinner('A'); }), kNobodyVoted);
  Voted("+447700900001", 'A');
  Voted("", 'C');
  EXPECT_EQ(Refusal([&] { draws_.PickVoteWinner(std::nullopt); }), kNoWinningAnswer);
  // Votes that can never give a winner end the draw instead of repeating it.
  EXPECT_EQ(Refusal([&] { draws_.PickVoteWinner('C'); }), kNobodyVotedForAnswer);
  EXPECT_EQ(Refusal([&] { draws_.PickVoteWinner('D'); }), kNobodyVotedForAnswer);
  // A refused draw leaves no winner behind, and the code stays at 0.
  EXPECT_TRUE(draws_.WinnerNumber().empty());
  EXPECT_EQ(draws_.AuthCode(), 0);
}

TEST_F(WinnerDrawsTest, PrizePickerDrawsOnlyGuestsWhoseMessagesWereOnScreen) {
  EXPECT_EQ(Refusal([&] { draws_.PickPrizeWinner(); }), kNobodySentMessage);
  // Four rows that must not count as guests: two senders that are not phone numbers, an empty
  // number, and a guest whose message has the state "Auth" instead of "Authorised". The refusal
  // still changes, because messages now exist.
  OnScreen("DJ");
  OnScreen("ChatSys");
  OnScreen("");
  OnScreen(EncodeStoredText("+447700900005"), "Auth");
  EXPECT_EQ(Refusal([&] { draws_.PickPrizeWinner(); }), kNoGuestOnScreen);

  OnScreen(EncodeStoredText("+447700900006"));
  OnScreen("DJ");
  OnScreen(EncodeStoredText("+447700900007"));
  std::vector<std::string> winners;
  for (std::uint32_t pick = 0; pick < 4; ++pick) {
    // The 0 gives code 1 each time. Picks 2 and 3 wrap to 0 and 1 with two guests, so the winners
    // alternate and an earlier winner can be drawn again.
    random_.values = {0, pick};
    draws_.PickPrizeWinner();
    EXPECT_EQ(random_.bounds.back(), 2u);  // the two guests only
    winners.push_back(draws_.WinnerNumber());
  }
  EXPECT_EQ(winners, (std::vector<std::string>{"+447700900006", "+447700900007", "+447700900006", "+447700900007"}));
  EXPECT_EQ(draws_.AuthCode(), 1);
  EXPECT_EQ(draws_.lists(DrawTab::kPrize).winners.size(), 4u);
}

TEST_F(WinnerDrawsTest, SendNeedsAWinnerAndAYesInAnyCase) {
  EXPECT_EQ(Refusal([&] { draws_.SendWinnerSms("yes", "Well done", true); }), kSelectWinnerFirst);
  Voted("+447700900001", 'A');
  // The code becomes 6 + 1 = 7, the number that ends the SMS checked below.
  random_.values = {6, 0};
  draws_.PickVoteWinner('A');

  // The whole word has to match: a part of it or an extra character is refused.
  for (const char* refused : {"", "NO", "ye", "yes!"})
    EXPECT_EQ(Refusal([&] { draws_.SendWinnerSms(refused, "Well done", true); }), kTypeYes) << refused;
  // With false as the last argument the call runs its checks and sends nothing.
  for (const char* accepted : {"YES", "Yes", "yes"}) EXPECT_EQ(Refusal([&] { draws_.SendWinnerSms(accepted, "x", false); }), "");
  EXPECT_TRUE(console_.sms.sent.empty());  // only checked so far

  // Blanks and line ends around the message are trimmed before the name and the code are joined to
  // it.
  draws_.SendWinnerSms("Yes", "  Well done\r\n", true);
  ASSERT_EQ(console_.sms.sent.size(), 1u);
  EXPECT_EQ(console_.sms.sent[0], std::make_pair(std::string("+447700900001"), std::string("Name of 447700900001 Well done 7")));
  // A message of 141 characters gives std::invalid_argument instead of a Refusal, so it needs its
  // own check.
  EXPECT_THROW(draws_.SendWinnerSms("yes", std::string(141, 'x'), true), std::invalid_argument);
}

TEST_F(WinnerDrawsTest, OnlyTheWinnerSmsGoingOutEndsTheDraw) {
  OnScreen(EncodeStoredText("+447700900006"));
  draws_.PickPrizeWinner();
  draws_.SmsSent();  // some other SMS, a moderation reply
  EXPECT_GT(draws_.AuthCode(), 0);

  // From here on the next SmsSent counts as the winner's SMS. It clears the winner and the code,
  // so a second send is refused and the sent list stays at one.
  draws_.SendWinnerSms("yes", "Well done", true);
  draws_.SmsSent();
  EXPECT_EQ(draws_.AuthCode(), 0);
  EXPECT_EQ(draws_.WinnerName(), "");
  EXPECT_EQ(Refusal([&] { draws_.SendWinnerSms("yes", "Well done", true); }), kSelectWinnerFirst);
  EXPECT_EQ(console_.sms.sent.size(), 1u);
}

TEST_F(WinnerDrawsTest, APrizeDrawReplacesTheVoteWinnerForBothTabs) {
  Voted("+447700900001", 'A');
  draws_.PickVoteWinner('A');
  OnScreen(EncodeStoredText("+447700900006"));
  draws_.PickPrizeWinner();
  // Both tabs share a single current winner, so this send reaches the guest of the later prize
  // draw.
  draws_.SendWinnerSms("yes", "From the vote tab", true);
  EXPECT_EQ(console_.sms.sent.back().first, "+447700900006");
}

TEST_F(WinnerDrawsTest, DisabledPrizeSendingRefusesEveryDrawAndSend) {
  draws_.SetPrizeSending(false);
  EXPECT_FALSE(console_.options().EnablePrizeSending);
  // The switch is kept in two places, the options in memory and the Setup row, and both must
  // follow it.
  EXPECT_EQ(console_.db().query_one("SELECT EnablePrizeSending FROM Setup")->at(0).as_int(), 0);
  Voted("+447700900001", 'A');
  EXPECT_EQ(Refusal([&] { draws_.PickVoteWinner('A'); }), kPrizeSendingDisabled);
  EXPECT_EQ(Refusal([&] { draws_.PickPrizeWinner(); }), kPrizeSendingDisabled);
  // No winner has been drawn, yet the refusal names the disabled switch: that check comes before
  // the one for a winner.
  EXPECT_EQ(Refusal([&] { draws_.SendWinnerSms("yes", "x", true); }), kPrizeSendingDisabled);
  draws_.SetPrizeSending(true);
  EXPECT_EQ(console_.db().query_one("SELECT EnablePrizeSending FROM Setup")->at(0).as_int(), 1);
}

TEST(WinnerSmsTextTest, NameMessageAndCode) {
  EXPECT_EQ(WinnerSmsText("Sam", "Well done\n", 7), "Sam Well done 7");
  // A message of blanks trims to nothing, but the separators on both sides of it stay, hence two
  // spaces.
  EXPECT_EQ(WinnerSmsText("Sam", " \r\n ", 42), "Sam  42");
}

TEST(SodiumRandomSourceTest, StaysBelowTheBound) {
  SodiumRandomSource random;
  for (int i = 0; i < 200; ++i) EXPECT_LT(random.Uniform(3), 3u);
  // The bound itself is excluded, so a bound of 1 leaves only 0.
  EXPECT_EQ(random.Uniform(1), 0u);
}

}  // namespace
}  // namespace zeb
