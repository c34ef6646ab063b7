#include "console/intake/intake.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "common/db/db_time.h"
#include "console/intake/testing/intake_test_console.h"

namespace zeb {
namespace {

using testing::IntakeTestConsole;

constexpr const char* kPhone = "+447700900001";
constexpr const char* kTime = "01/02/2024 21:00:00";

std::size_t MessageLogEntries(IntakeTestConsole& console) {
  std::ifstream in(console.logs().message_log_path());
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) n += !line.empty() && line.front() != '[';
  return n;
}

std::string LastMsg(IntakeTestConsole& console) { return (*console.LastMessage())["Msg"].as_text(); }

TEST(ProcessMessageTest, TheSameSmsReadTwiceCountsOnce) {
  IntakeTestConsole console;
  console.intake.ProcessMessage(kPhone, "Hello bar", kTime);
  console.intake.ProcessMessage(kPhone, "Hello bar", kTime);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Numbers"), 1);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 1);
  EXPECT_EQ(MessageLogEntries(console), 1u);
  EXPECT_EQ(console.rotation.calls, 1);
  // The same text at another time is another message.
  console.intake.ProcessMessage(kPhone, "Hello bar", "01/02/2024 21:05:00");
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 2);
}

TEST(ProcessMessageTest, ANewNumberBecomesAGuestWithTheDefaultName) {
  IntakeTestConsole console;
  console.AddGuest("+447700900077");
  console.intake.ProcessMessage("  " + std::string(kPhone) + " ", "Hi", kTime);
  const Row guest = *console.Guest("447700900001");  // stored without the "+"
  EXPECT_EQ(guest["ScreenName"].as_text(), "USER" + guest["ID"].as_text());
  EXPECT_EQ(guest["Joined"].as_text(), guest["LastUsed"].as_text());
  EXPECT_EQ(guest["Joined"].as_text(), ToDbTime(console.loop().wall_now()));
  const Row message = *console.LastMessage();
  EXPECT_EQ(message["User"].as_text(), guest["ScreenName"].as_text());
  EXPECT_EQ(message["Number"].as_text(), guest["UserNumber"].as_text());
  EXPECT_EQ(console.ctx().ui.Label("info"), "Total Users: 2");
  EXPECT_EQ(console.ctx().counters.SessionNewUsers, 1);
}

TEST(ProcessMessageTest, StopRemovesTheGuestAndItsGroupsAndSendsNothing) {
  IntakeTestConsole console;
  console.intake.ProcessMessage(kPhone, "Hi", kTime);
  const std::string number = EncodeStoredText(kPhone);
  const std::int64_t first_id = (*console.Guest(kPhone))["ID"].as_int();
  console.db().execute("INSERT INTO UserGroups (UserNumber, GroupID) VALUES (?, 1), (?, 2), ('other', 1)", number,
                       number);

  console.intake.ProcessMessage(kPhone, "stop please", kTime);
  EXPECT_EQ(LastMsg(console), "stop please");
  EXPECT_TRUE(console.Guest(kPhone).has_value());

  console.intake.ProcessMessage(kPhone, "STOP", kTime);
  EXPECT_FALSE(console.Guest(kPhone).has_value());
  EXPECT_EQ(console.CountFor("SELECT COUNT(*) FROM UserGroups WHERE UserNumber = ?", number), 0);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM UserGroups"), 1);
  EXPECT_TRUE(console.sms.sent.empty());
  EXPECT_EQ(console.ctx().counters.UserCount, 0);

  console.loop().advance(Millis(5000));
  console.intake.ProcessMessage(kPhone, "back again", kTime);
  const Row guest = *console.Guest(kPhone);
  EXPECT_GT(guest["ID"].as_int(), first_id);
  EXPECT_EQ(guest["ScreenName"].as_text(), "USER" + guest["ID"].as_text());
  EXPECT_EQ(guest["Joined"].as_text(), ToDbTime(console.loop().wall_now()));
}

TEST(ProcessMessageTest, ABannedGuestsTextIsDroppedButLastUsedMoves) {
  IntakeTestConsole console;
  console.AddGuest(kPhone, "Sam");
  console.db().execute("UPDATE Numbers SET Banned = 1");
  console.ctx().ui.SetAttention(false);
  console.loop().advance(Millis(60000));

  console.intake.ProcessMessage(kPhone, "let me in", kTime);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 0);
  EXPECT_EQ((*console.Guest(kPhone))["LastUsed"].as_text(), ToDbTime(console.loop().wall_now()));
  EXPECT_FALSE(console.ctx().ui.attention());
  EXPECT_EQ(console.counts.calls, 1);
}

TEST(ProcessMessageTest, TheTextIsCleanedAndFiltered) {
  IntakeTestConsole console;
  console.intake.word_filter().AddFilteredWord("ass");
  console.intake.word_filter().AddSafeWord("class");
  console.intake.ProcessMessage(kPhone, "Executive", kTime);
  EXPECT_EQ(LastMsg(console), "utive");
  console.intake.ProcessMessage(kPhone, "Classy ass", kTime);
  EXPECT_EQ(LastMsg(console), "classy ***");
  console.intake.word_filter().SetEnabled(false);
  console.intake.ProcessMessage(kPhone, "Crass ass", kTime);
  EXPECT_EQ(LastMsg(console), "Crass ass");
}

TEST(ProcessMessageTest, DispatchHandsTheStoredNumberAndTextToTheKindsHandler) {
  IntakeTestConsole console;
  std::vector<IncomingMessage> votes;
  console.intake.dispatch().Set(MessageKind::kDoVote, [&](const IncomingMessage& m) {
    votes.push_back(m);
    return false;
  });
  console.intake.ProcessMessage(kPhone, "Vote b", kTime);
  console.intake.ProcessMessage(kPhone, "name Bob", kTime);
  ASSERT_EQ(votes.size(), 1u);
  EXPECT_EQ(votes[0].stored_number, EncodeStoredText(kPhone));
  EXPECT_EQ(votes[0].text, "Vote b");
  EXPECT_EQ(votes[0].time_text, kTime);
  EXPECT_EQ((*console.Guest(kPhone))["ScreenName"].as_text(), "Bob");
  // Neither a vote nor a name reaches the screen.
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 0);
}

TEST(ProcessMessageTest, ChatCommandsCountOnlyWhileTheChatIsActive) {
  IntakeTestConsole console;
  int joins = 0;
  console.intake.dispatch().Set(MessageKind::kJoinChat, [&](const IncomingMessage&) {
    ++joins;
    return false;
  });
  console.intake.ProcessMessage(kPhone, "joinchat", kTime);
  EXPECT_EQ(joins, 0);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 0);

  console.intake.set_chat_active(true);
  console.intake.ProcessMessage(kPhone, "joinchat", "01/02/2024 21:01:00");
  EXPECT_EQ(joins, 1);
}

TEST(ProcessMessageTest, TheAttentionFlagFollowsTheKind) {
  IntakeTestConsole console;
  console.intake.dispatch().Set(MessageKind::kRequest, [](const IncomingMessage&) { return false; });
  struct Case {
    const char* text;
    bool attention;
  };
  const Case cases[] = {
      {"hello", true}, {"name Bob", false}, {"request Song 2", true}, {"gender f", false},
      {"Birthday Al", true}, {"a", false}, {"pm hi", true}, {"leavechat", false},
  };
  for (const Case& c : cases) {
    console.intake.ProcessMessage(kPhone, c.text, kTime);
    EXPECT_EQ(console.ctx().ui.attention(), c.attention) << c.text;
  }
}

TEST(ProcessMessageTest, ATagAtItsReplyLimitEndsWithoutAttentionOrCounts) {
  IntakeTestConsole console;
  console.intake.SetActiveTags({"party"});
  std::vector<std::string> tags;
  bool limit_reached = false;
  console.intake.dispatch().Set(MessageKind::kRiraZeza, [&](const IncomingMessage& m) {
    tags.push_back(m.tag_word);
    return limit_reached;
  });
  console.intake.ProcessMessage(kPhone, "Party", kTime);
  EXPECT_EQ(console.counts.calls, 2);  // the new guest, then step 11
  limit_reached = true;
  console.ctx().ui.SetAttention(true);
  console.intake.ProcessMessage(kPhone, "PARTY", kTime);
  EXPECT_EQ(tags, (std::vector<std::string>{"party", "party"}));
  EXPECT_EQ(console.counts.calls, 2);
  EXPECT_TRUE(console.ctx().ui.attention());
}

TEST(ProcessMessageTest, AFailingRegistrationIsLoggedAndTheTextStillFiltered) {
  IntakeTestConsole console;
  console.AddGuest(kPhone, "Sam");
  console.intake.word_filter().AddFilteredWord("ass");
  console.db().execute_script(
      "CREATE TRIGGER NoRefresh BEFORE UPDATE ON Numbers BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  console.intake.ProcessMessage(kPhone, "silly ass", kTime);
  EXPECT_EQ(LastMsg(console), "silly ***");
  const auto lines = console.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("= process_message - Add to DB  - disk I/O error"), std::string::npos) << lines[0];
}

TEST(ProcessMessageTest, AFailingHandlerIsLoggedAndTheNextMessageIsHandled) {
  IntakeTestConsole console;
  console.intake.dispatch().Set(MessageKind::kDoVote,
                                [](const IncomingMessage&) -> bool { throw std::runtime_error("vote table locked"); });
  console.intake.ProcessMessage(kPhone, "b", kTime);
  console.intake.ProcessMessage(kPhone, "hello", kTime);
  EXPECT_EQ(LastMsg(console), "hello");
  const auto lines = console.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("= process_message - Deal with task  - vote table locked"), std::string::npos)
      << lines[0];
}

TEST(ProcessMessageTest, AKindWithoutAHandlerHasNoFurtherEffect) {
  IntakeTestConsole console;
  console.intake.ProcessMessage(kPhone, "JoinGroup football", kTime);
  console.intake.ProcessMessage(kPhone, "b", kTime);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 0);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Numbers"), 1);
  EXPECT_TRUE(console.ErrorLogLines().empty());
}

}  // namespace
}  // namespace zeb
