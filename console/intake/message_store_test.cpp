/*
 * Calls the message store directly, without the steps ProcessMessage puts before it, and checks
 * the rows, the message log, the session count and the bubble tracker. Senders are therefore
 * passed in stored form, encoded first, except for the pseudo senders. Two barriers against
 * repeats are tested apart: the message log of this run and the Messages table, which outlasts a
 * run.
 */
#include "console/intake/message_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "console/intake/testing/intake_test_console.h"

namespace zeb {
namespace {

using testing::IntakeTestConsole;

constexpr const char* kPhone = "+447700900001";

// Returns the entries in file order, key included, so callers search within a line instead of
// comparing it whole.
std::vector<std::string> MessageLogLines(IntakeTestConsole& console) {
  std::vector<std::string> lines;
  std::ifstream in(console.logs().message_log_path());
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() != '[') lines.push_back(line);
  return lines;
}

TEST(MessageStoreTest, RowsCopyTheSenderAndAlternateTheBubbleTracker) {
  IntakeTestConsole console;
  const std::int64_t id = console.AddGuest(kPhone, "Sam");
  console.db().execute("UPDATE Numbers SET Gender = 'Male' WHERE ID = ?", id);
  const std::string number = EncodeStoredText(kPhone);
  MessageStore& store = console.intake.messages();

  // The spaces around text and time are there to be trimmed from the row; the log line is written
  // before the trimming and keeps them.
  store.AddMsg(number, "  first  ", " 01/02/2024 21:00:00 ");
  console.loop().advance(Millis(1));  // log keys are unique to the millisecond
  store.AddMsg(number, "second", "01/02/2024 21:00:01");
  console.loop().advance(Millis(1));
  store.AddMsg(number, "third", "01/02/2024 21:00:02");

  const auto rows = console.db().query("SELECT * FROM Messages ORDER BY id");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["BubbleTracker"].as_int(), 0);
  EXPECT_EQ(rows[1]["BubbleTracker"].as_int(), 1);
  EXPECT_EQ(rows[2]["BubbleTracker"].as_int(), 0);
  EXPECT_EQ(rows[0]["Number"].as_text(), number);
  EXPECT_EQ(rows[0]["UserID"].as_text(), std::to_string(id));
  EXPECT_EQ(rows[0]["User"].as_text(), "Sam");
  EXPECT_EQ(rows[0]["Gender"].as_text(), "Male");
  EXPECT_EQ(rows[0]["Msg"].as_text(), "first");
  EXPECT_EQ(rows[0]["Time"].as_text(), "01/02/2024 21:00:00");
  EXPECT_EQ(rows[0]["State"].as_text(), "Auth");
  EXPECT_FALSE(rows[0]["ActiveChatUser"].as_bool());
  EXPECT_EQ(console.ctx().counters.SessionMessageCount, 3);
  // The rows took 0, 1, 0, so the next one is due 1.
  EXPECT_EQ(store.bubble_tracker(), 1);
  EXPECT_EQ(console.counts.calls, 3);
  // The message line keeps the spaces the row loses.
  EXPECT_NE(MessageLogLines(console).at(0).find("Sam:   first   -  01/02/2024 21:00:00"), std::string::npos)
      << MessageLogLines(console).at(0);
}

TEST(MessageStoreTest, ALineSeenBeforeIsNotStoredAndDoesNotFlipTheTracker) {
  IntakeTestConsole console;
  console.AddGuest(kPhone, "Sam");
  const std::string number = EncodeStoredText(kPhone);
  MessageStore& store = console.intake.messages();
  store.AddMsg(number, "hi", "21:00");
  // The message log refuses the identical line, so this call ends before it reaches the table.
  store.AddMsg(number, "hi", "21:00");
  // One stored row moves the tracker from 0 to 1. A second flip would have brought it back to 0.
  EXPECT_EQ(store.bubble_tracker(), 1);
  console.loop().advance(Millis(1));  // log keys are unique to the millisecond
  store.AddMsg(number, "hi", "21:01");
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 2);
  EXPECT_EQ(console.ctx().counters.SessionMessageCount, 2);
  EXPECT_EQ(MessageLogLines(console).size(), 2u);
  EXPECT_EQ(console.counts.calls, 3);  // the counts are refreshed for the refused line too
}

// A run that stored a message and was killed before the modem deleted it
// reads it again in the next run, whose message log has not seen it.
TEST(MessageStoreTest, AMessageStoredInAnEarlierRunIsNotStoredAgain) {
  IntakeTestConsole console;
  console.AddGuest(kPhone, "Sam");
  const std::string number = EncodeStoredText(kPhone);
  // Put straight into the table, so this run's message log does not know the line and only the
  // look-up in Messages can stop the repeat.
  console.db().execute(
      "INSERT INTO Messages (Number, Msg, Time, State) VALUES (?, 'hi there', '01/02/2024 21:00:00', 'Auth')", number);
  MessageStore& store = console.intake.messages();

  // Answers true although no row is added, since already stored is not a failure. The look-up
  // compares trimmed text, so the outer spaces do not make it a new message.
  EXPECT_TRUE(store.TryAddMsg(number, " hi there ", "01/02/2024 21:00:00"));
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 1);
  EXPECT_EQ(console.ctx().counters.SessionMessageCount, 0);
  EXPECT_EQ(store.bubble_tracker(), 0);

  // Another time, another sender or another spelling is another message.
  console.loop().advance(Millis(1));
  store.AddMsg(number, "hi there", "01/02/2024 21:00:01");
  console.loop().advance(Millis(1));
  // This sender has no guest row; the message is stored all the same, with an empty name.
  store.AddMsg(EncodeStoredText("+447700900002"), "hi there", "01/02/2024 21:00:00");
  console.loop().advance(Millis(1));
  // The look-up compares with COLLATE BINARY, so the capital H alone makes another message.
  store.AddMsg(number, "Hi there", "01/02/2024 21:00:00");
  // The row from the earlier run plus three new ones; the session count below covers just the
  // three.
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 4);
  EXPECT_EQ(console.ctx().counters.SessionMessageCount, 3);
}

TEST(MessageStoreTest, TheFirstStateFollowsAutoMsgExceptForTheOperatorAndTheChat) {
  struct Case {
    bool auto_msg;
    const char* sender;
    const char* state;
  };
  const Case cases[] = {
      {false, "guest", "Auth"}, {false, "DJ", "Stack"}, {false, "ChatSys", "Stack"},
      {true, "guest", "Stack"}, {true, "DJ", "Stack"},
  };
  for (const Case& c : cases) {
    // A console for each case, because the cases repeat the same text and time, and an identical
    // line would be refused as already seen.
    IntakeTestConsole console;
    console.AddGuest(kPhone, "Sam");
    console.settings().setup.AutoMSG = c.auto_msg;
    // "guest" stands for the encoded phone number; "DJ" and "ChatSys" are passed as they are,
    // since the store compares the sender with those names.
    const std::string sender = std::string(c.sender) == "guest" ? EncodeStoredText(kPhone) : c.sender;
    console.intake.messages().AddMsg(sender, "hello", "21:00");
    EXPECT_EQ((*console.LastMessage())["State"].as_text(), c.state) << c.sender << " AutoMSG " << c.auto_msg;
  }
}

TEST(MessageStoreTest, PseudoSendersAndChatUsers) {
  IntakeTestConsole console;
  console.settings().setup.OperatorName = "DJ Mike";
  const std::int64_t id = console.AddGuest(kPhone, "Sam");
  console.db().execute("UPDATE Numbers SET ActiveChatUser = 1 WHERE ID = ?", id);
  MessageStore& store = console.intake.messages();

  store.AddMsg("DJ", "Last orders", "01/02/2024 23:00:00");
  // The row shows the operator's configured name, and as "DJ" is no guest its ID and gender stay
  // empty.
  Row row = *console.LastMessage();
  EXPECT_EQ(row["User"].as_text(), "DJ Mike");
  EXPECT_EQ(row["UserID"].as_text(), "");
  EXPECT_EQ(row["Gender"].as_text(), "");

  store.AddMsg(EncodeStoredText(kPhone), "anyone?", "23:01");
  EXPECT_TRUE((*console.LastMessage())["ActiveChatUser"].as_bool());
  // A pseudo sender lacks a guest row by design, so unlike an unknown number it must not log a
  // failed look-up.
  EXPECT_TRUE(console.ErrorLogLines().empty());
}

TEST(MessageStoreTest, ASenderWithoutARowGetsAnEmptyNameAndTheLookUpIsLogged) {
  IntakeTestConsole console;
  // No guest was added, so the name look-up fails. That costs one error line and leaves the name
  // empty, but the message is still stored.
  console.intake.messages().AddMsg(EncodeStoredText(kPhone), "hello", "21:00");
  const Row row = *console.LastMessage();
  EXPECT_EQ(row["User"].as_text(), "");
  EXPECT_EQ(row["UserID"].as_text(), "");
  const auto lines = console.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Get_UserName - "), std::string::npos);
}

TEST(MessageStoreTest, AFailedInsertIsLoggedAndNeitherCountedNorFlipped) {
  IntakeTestConsole console;
  console.AddGuest(kPhone, "Sam");
  // With the table gone, the look-up for an earlier copy already throws, before the INSERT. The
  // exception skips the counting and the flip, which come last for that reason. The message log
  // has its line by then, as it is written first.
  console.db().execute_script("DROP INDEX MessagesStateId; DROP INDEX MessagesStateTimeStamp; DROP TABLE Messages");
  console.intake.messages().AddMsg(EncodeStoredText(kPhone), "hello", "21:00");
  EXPECT_EQ(console.ctx().counters.SessionMessageCount, 0);
  EXPECT_EQ(console.intake.messages().bubble_tracker(), 0);
  const auto lines = console.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("= AddMsg - no such table: Messages"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace zeb
