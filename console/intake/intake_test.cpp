/*
 * Sends texts through Intake::ProcessMessage and checks what each leaves behind: rows in Numbers,
 * Messages and HandledSms, log lines, the attention flag and the counters. A repeated SMS stops
 * early; otherwise the sender is registered, the text cleaned and filtered, and its first word
 * decides whether a dispatch handler or the message store gets it. Each test builds its own
 * console, so no rows or counters carry over from one to the next. Tests put their own handlers in
 * with dispatch().Set, make single writes fail with SQL triggers, and move time with
 * loop().advance.
 */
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
// The time text is part of what identifies an SMS. A test that sends one text twice from the same
// phone must give the second a different time, or it is taken for a repeat and does nothing.
constexpr const char* kTime = "01/02/2024 21:00:00";

// Counts the lines that are neither empty nor a "[" section header, adding each test's true or
// false as 1 or 0. A log file that cannot be opened gives 0.
std::size_t MessageLogEntries(IntakeTestConsole& console) {
  std::ifstream in(console.logs().message_log_path());
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) n += !line.empty() && line.front() != '[';
  return n;
}

// Needs at least one row in Messages: the optional is dereferenced unchecked.
std::string LastMsg(IntakeTestConsole& console) { return (*console.LastMessage())["Msg"].as_text(); }

TEST(ProcessMessageTest, TheSameSmsReadTwiceCountsOnce) {
  IntakeTestConsole console;
  console.intake.ProcessMessage(kPhone, "Hello bar", kTime);
  console.intake.ProcessMessage(kPhone, "Hello bar", kTime);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Numbers"), 1);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 1);
  EXPECT_EQ(MessageLogEntries(console), 1u);
  // The repeat must not reach the rotation either, so one call stands for two reads.
  EXPECT_EQ(console.rotation.calls, 1);
  // The same text at another time is another message.
  console.intake.ProcessMessage(kPhone, "Hello bar", "01/02/2024 21:05:00");
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 2);
}

// The identity is in the database: after a restart (a new intake on the
// same file) the SMS the modem hands over again acts no more, and logs
// nothing more; a new SMS still does.
TEST(ProcessMessageTest, AnSmsHandledInAnEarlierRunHasNoEffectWhenReadAgain) {
  IntakeTestConsole console;
  int votes = 0;
  // Handlers belong to one Intake, so the second one needs its own. Both add to the same votes,
  // which makes the total span the two runs.
  const auto count_votes = [&](Intake& intake) {
    intake.dispatch().Set(MessageKind::kDoVote, [&](const IncomingMessage&) {
      ++votes;
      // False lets the rest of the processing go on; true would end it early, as the reply-limit
      // test below shows.
      return false;
    });
  };
  count_votes(console.intake);
  console.intake.ProcessMessage(kPhone, "b", kTime);
  console.intake.ProcessMessage(kPhone, "Hello bar", kTime);
  const auto logged = MessageLogEntries(console);

  // Shares the console's context, and so its database and logs; only what the Intake object itself
  // holds starts afresh. The vote is the sharper check here: the message store refuses a row
  // already in the table, but this handler counts whatever reaches it.
  Intake next_run(console.ctx());
  count_votes(next_run);
  next_run.ProcessMessage(kPhone, "b", kTime);
  next_run.ProcessMessage(kPhone, "Hello bar", kTime);
  EXPECT_EQ(votes, 1);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 1);
  EXPECT_EQ(MessageLogEntries(console), logged);
  next_run.ProcessMessage(kPhone, "b", "01/02/2024 21:05:00");
  EXPECT_EQ(votes, 2);
}

// An identity is forgotten only when a read of the whole inbox no longer
// met its SMS and a day has gone: one the modem still holds (TestMode keeps
// them) is met at every read, so it stays however old, and still matches.
TEST(ProcessMessageTest, AnIdentityIsForgottenOnlyOnceItsSmsHasLeftTheModem) {
  IntakeTestConsole console;
  int votes = 0;
  console.intake.dispatch().Set(MessageKind::kDoVote, [&](const IncomingMessage&) {
    ++votes;
    return false;
  });
  console.intake.ProcessMessage(kPhone, "a", kTime);              // stays on the modem
  console.intake.ProcessMessage("+447700900002", "b", kTime);     // deleted from it
  const auto read_whole_inbox = [&] {
    // Taken before the messages are read, so that PruneHandled can tell an identity met during
    // this read from one last met before it.
    const WallTime started = console.loop().wall_now();
    console.intake.ProcessMessage(kPhone, "a", kTime);
    console.intake.PruneHandled(started);
  };
  // One hour is less than kKeepHandled, so "b" must survive although this read does not meet it.
  console.loop().advance(std::chrono::hours(1));
  read_whole_inbox();
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM HandledSms"), 2) << "gone from the modem, but not for a day";

  // "b" was last met at the start, now one hour plus kKeepHandled ago, and goes. "a" is just as
  // old but is met again by the read that follows, so it stays.
  console.loop().advance(Intake::kKeepHandled);
  read_whole_inbox();
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM HandledSms"), 1);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM HandledSms WHERE Identity LIKE '%: a - %'"), 1);
  read_whole_inbox();
  // One vote for "a" and one for "b", both from the first two calls. A third would mean that
  // pruning had lost the identity of "a" and a later read had handled it again.
  EXPECT_EQ(votes, 2);
}

TEST(ProcessMessageTest, ANewNumberBecomesAGuestWithTheDefaultName) {
  IntakeTestConsole console;
  // Raises the guest total but not the session's new users, so the two figures checked at the end
  // differ: 2 guests, 1 of them new.
  console.AddGuest("+447700900077");
  // The blanks around the number must go before it is turned into its stored form, or the look-up
  // below would find no row.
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
  // Two memberships for the guest and one for another number: after "STOP" exactly the other's
  // must remain, which shows that the delete goes by number and not by group.
  console.db().execute("INSERT INTO UserGroups (UserNumber, GroupID) VALUES (?, 1), (?, 2), ('other', 1)", number,
                       number);

  // Only the bare word opts out. With more words after it the text is an ordinary screen message
  // and the guest stays.
  console.intake.ProcessMessage(kPhone, "stop please", kTime);
  EXPECT_EQ(LastMsg(console), "stop please");
  EXPECT_TRUE(console.Guest(kPhone).has_value());

  console.intake.ProcessMessage(kPhone, "STOP", kTime);
  EXPECT_FALSE(console.Guest(kPhone).has_value());
  EXPECT_EQ(console.CountFor("SELECT COUNT(*) FROM UserGroups WHERE UserNumber = ?", number), 0);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM UserGroups"), 1);
  EXPECT_TRUE(console.sms.sent.empty());
  EXPECT_EQ(console.ctx().counters.UserCount, 0);

  // Moves the clock so that the Joined time of the returning guest cannot be the one from the
  // first registration.
  console.loop().advance(Millis(5000));
  console.intake.ProcessMessage(kPhone, "back again", kTime);
  const Row guest = *console.Guest(kPhone);
  // The table is empty after the opt-out, and a plain SQLite rowid could start at 1 again. A
  // greater ID shows that the old one, and the default name built from it, is not handed out
  // twice.
  EXPECT_GT(guest["ID"].as_int(), first_id);
  EXPECT_EQ(guest["ScreenName"].as_text(), "USER" + guest["ID"].as_text());
  EXPECT_EQ(guest["Joined"].as_text(), ToDbTime(console.loop().wall_now()));
}

TEST(ProcessMessageTest, ABannedGuestsTextIsDroppedButLastUsedMoves) {
  IntakeTestConsole console;
  console.AddGuest(kPhone, "Sam");
  console.db().execute("UPDATE Numbers SET Banned = 1");
  // Puts the flag in a known state, so that finding it set afterwards could only be the work of
  // the banned text.
  console.ctx().ui.SetAttention(false);
  console.loop().advance(Millis(60000));

  console.intake.ProcessMessage(kPhone, "let me in", kTime);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 0);
  EXPECT_EQ((*console.Guest(kPhone))["LastUsed"].as_text(), ToDbTime(console.loop().wall_now()));
  EXPECT_FALSE(console.ctx().ui.attention());
  // The sender is already known, so there is no refresh for a new guest; the one call shows that a
  // dropped text still refreshes the counts.
  EXPECT_EQ(console.counts.calls, 1);
}

TEST(ProcessMessageTest, TheTextIsCleanedAndFiltered) {
  IntakeTestConsole console;
  console.intake.word_filter().AddFilteredWord("ass");
  console.intake.word_filter().AddSafeWord("class");
  console.intake.ProcessMessage(kPhone, "Executive", kTime);
  // "exec" is cut out wherever it stands and whatever its case, which leaves "utive" of
  // "Executive".
  EXPECT_EQ(LastMsg(console), "utive");
  console.intake.ProcessMessage(kPhone, "Classy ass", kTime);
  // The safe word shields the "ass" inside "Classy", while the one standing alone becomes three
  // stars. The result has a lower-case "c", unlike the text sent.
  EXPECT_EQ(LastMsg(console), "classy ***");
  console.intake.word_filter().SetEnabled(false);
  // "Crass" holds the filtered word and is covered by no safe word, so a filter still at work
  // would show in both words.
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
  // Stops the test here if the count is wrong, because votes[0] is read next.
  ASSERT_EQ(votes.size(), 1u);
  EXPECT_EQ(votes[0].stored_number, EncodeStoredText(kPhone));
  // The handler gets the whole text, command word included, and has to take the "Vote" off itself.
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
  // A later time makes this a new SMS rather than a repeat of the one sent while the chat was off.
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
  // The expected values alternate and the loop never resets the flag, so each message has to
  // change what the one before it left.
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
    // Captured by reference: setting limit_reached later changes the answer of the handler already
    // installed.
    return limit_reached;
  });
  console.intake.ProcessMessage(kPhone, "Party", kTime);
  EXPECT_EQ(console.counts.calls, 2);  // the new guest, then step 11
  limit_reached = true;
  // Set by hand so that the last check can see that the text at its limit left the flag alone.
  console.ctx().ui.SetAttention(true);
  console.intake.ProcessMessage(kPhone, "PARTY", kTime);
  // The handler gets the tag as it stands in the active list, whatever case the guest typed. That
  // it ran twice at one time also shows that "Party" and "PARTY" are different SMS.
  EXPECT_EQ(tags, (std::vector<std::string>{"party", "party"}));
  EXPECT_EQ(console.counts.calls, 2);
  EXPECT_TRUE(console.ctx().ui.attention());
}

TEST(ProcessMessageTest, AFailingRegistrationIsLoggedAndTheTextStillFiltered) {
  IntakeTestConsole console;
  // The guest must exist already, so that registering means updating LastUsed, which is the write
  // the trigger aborts.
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

TEST(ProcessMessageTest, AFailingHandlerIsLoggedAndRecordedAndTheNextMessageIsHandled) {
  IntakeTestConsole console;
  console.intake.dispatch().Set(MessageKind::kDoVote,
                                [](const IncomingMessage&) -> bool { throw std::runtime_error("vote table locked"); });
  console.intake.ProcessMessage(kPhone, "b", kTime);
  console.intake.ProcessMessage(kPhone, "hello", kTime);
  EXPECT_EQ(LastMsg(console), "hello");
  // Created only after "hello" is stored, so the insert of "lost?" is the one that fails.
  console.db().execute_script(
      "CREATE TRIGGER NoInsert BEFORE INSERT ON Messages BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  console.intake.ProcessMessage(kPhone, "lost?", kTime);

  const auto lines = console.ErrorLogLines();
  ASSERT_EQ(lines.size(), 2u);
  // The two failures are caught in different places: the handler's exception around the dispatch,
  // the failed insert inside the message store. Hence the different prefixes, though both texts
  // end up in the dropped-SMS log as "failed".
  EXPECT_NE(lines[0].find("= process_message - Deal with task  - vote table locked"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("= AddMsg - disk full"), std::string::npos) << lines[1];
  EXPECT_EQ(console.DroppedSms(), (std::vector<std::string>{"DoVote - failed - +447700900001 - b",
                                                            "msg - failed - +447700900001 - lost?"}));
}

TEST(ProcessMessageTest, EveryMessageThatNothingTookIsRecordedWithItsKind) {
  IntakeTestConsole console;
  console.AddGuest("+447700900002", "Ban");
  // Bans every row, but only the second number has one yet; kPhone registers with its first text
  // below and is not banned.
  console.db().execute("UPDATE Numbers SET Banned = 1");
  console.intake.dispatch().Set(MessageKind::kBirthday,
                                [](const IncomingMessage&) { return Dispatched::kDeclined; });
  struct Case {
    const char* phone;
    const char* text;
    const char* record;  // nullptr: taken, not recorded
  };
  // The records carry the number as the modem gave it, less the blanks around it, and not its
  // stored form. A single letter such as "x" is a vote just as "Vote b" is.
  const Case cases[] = {
      {kPhone, "x", "DoVote - no handler - +447700900001 - x"},
      {kPhone, "Vote b", "DoVote - no handler - +447700900001 - Vote b"},
      {kPhone, "JoinGroup football", "joingroup - no handler - +447700900001 - JoinGroup football"},
      {kPhone, "user5 hi", "Chat - chat not active - +447700900001 - user5 hi"},
      {kPhone, "Birthday Al", "Birthday - declined - +447700900001 - Birthday Al"},
      {" +447700900002 ", "hello", "msg - banned sender - +447700900002 - hello"},
      {kPhone, "hello", nullptr},
      {kPhone, "name Bob", nullptr},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    console.intake.ProcessMessage(c.phone, c.text, kTime);
    if (c.record) expected.push_back(c.record);
  }
  // The same text now passes the chat check and fails one step later, so the recorded reason
  // changes from "chat not active" to "no handler".
  console.intake.set_chat_active(true);
  console.intake.ProcessMessage(kPhone, "user5 hi", "01/02/2024 21:01:00");
  expected.push_back("Chat - no handler - +447700900001 - user5 hi");

  EXPECT_EQ(console.DroppedSms(), expected);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 1);
  // The message log and its history hold screen messages only.
  EXPECT_EQ(console.logs().message_history().size(), 1u);
  // A dropped text is an expected outcome and must not appear among the errors.
  EXPECT_TRUE(console.ErrorLogLines().empty());
}

TEST(ProcessMessageTest, ATextEmptyAfterCleaningIsRecordedNotStored) {
  IntakeTestConsole console;
  struct Case {
    const char* text;
    bool attention_before;
  };
  // The flag starts as true and false in turn, so the check proves that it is left alone, not
  // merely that it ends up at one value.
  const Case cases[] = {{"exec", true}, {"EXEC ';", false}, {" \\ ", true}, {"", false}};
  int refreshes = console.counts.calls;
  int minute = 0;
  for (const Case& c : cases) {
    console.ctx().ui.SetAttention(c.attention_before);
    // Each at its own time: "exec" and "" are the same text once cleaned.
    console.intake.ProcessMessage(kPhone, c.text, "01/02/2024 21:0" + std::to_string(minute++) + ":00");
    EXPECT_EQ(console.ctx().ui.attention(), c.attention_before) << c.text;
    EXPECT_GT(console.counts.calls, refreshes) << c.text;
    refreshes = console.counts.calls;
  }
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), 0);
  EXPECT_TRUE(console.Guest(kPhone).has_value()) << "the sender is still registered";
  // The record keeps the text as it was before cleaning, or there would be nothing to see. Blanks
  // at the end are gone when read back, while the leading blank of the third text stays and makes
  // two after the dash.
  EXPECT_EQ(console.DroppedSms(), (std::vector<std::string>{"msg - empty after cleaning - +447700900001 - exec",
                                                            "msg - empty after cleaning - +447700900001 - EXEC ';",
                                                            "msg - empty after cleaning - +447700900001 -  \\",
                                                            "msg - empty after cleaning - +447700900001 -"}));
  EXPECT_TRUE(console.logs().message_history().empty());
}

TEST(ProcessMessageTest, ABurstInOneMillisecondKeepsEveryLogLine) {
  // EventLog=1 switches on the event log, whose entries are counted at the end.
  IntakeTestConsole console(
      [](const DataHome& home) { std::ofstream(home.zebconf_ini()) << "[SETUP]\r\nRunConf=0\r\nEventLog=1\r\n"; });
  constexpr int kBurst = 20;
  // The clock is not advanced, so all twenty fall on one instant and their log entries must still
  // stay apart. Starting at 10 keeps the ending at two digits, from +447700900110 to
  // +447700900129.
  for (int i = 0; i < kBurst; ++i)
    console.intake.ProcessMessage("+4477009001" + std::to_string(10 + i), "hi " + std::to_string(i), kTime);
  console.intake.ProcessMessage("+447700900110", "hi 0", kTime);  // read again

  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Messages"), kBurst);
  const auto& history = console.logs().message_history();
  const auto lines = IniFile(console.logs().message_log_path()).entries(kMessageLogSection);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kBurst));
  ASSERT_EQ(history.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The database starts without guests, so message i comes from the guest with ID i + 1: the
    // first line is "USER1: hi 0 - " and the time text.
    EXPECT_EQ(history[i], "USER" + std::to_string(i + 1) + ": hi " + std::to_string(i) + " - " + kTime);
    EXPECT_EQ(lines[i].second, history[i]);
  }
  // "process_message" and "AddMsg" of each message; the repeat stops before either.
  EXPECT_EQ(IniFile(console.logs().event_log_path()).keys(kEventLogSection).size(),
            static_cast<std::size_t>(2 * kBurst));
}

// The poller times each SMS to its row on screen by what the intake answers.
TEST(ProcessMessageTest, TheAnswerTellsWhetherTheSmsWasKeptAndTheRowItBecame) {
  IntakeTestConsole console;
  // Wrapped in an optional so that it can be compared directly with message_id, which is empty
  // when no new row was made.
  const auto stored_row = [&] { return std::optional<std::int64_t>((*console.LastMessage())["id"].as_int()); };
  struct Case {
    const char* text;
    const char* trigger;  // makes a write fail; empty: none
    bool kept;
    bool new_row;
  };
  // Kept and stored are separate answers. If the insert into Messages fails, the SMS still counts
  // as kept and merely has no row; only when its identity cannot be written to HandledSms is it
  // not kept.
  const Case cases[] = {
      {"Hello bar", "", true, true},
      {"Hello bar", "", true, false},  // a repeat
      {"b", "", true, false},          // a vote
      {"name Bob", "", true, false},   // a command
      {"lost?", "BEFORE INSERT ON Messages", true, false},
      {"never kept", "BEFORE INSERT ON HandledSms", false, false},
  };
  for (const Case& c : cases) {
    // Removes the trigger of the case before, so that each case fails only in the write it names.
    console.db().execute_script("DROP TRIGGER IF EXISTS Fail");
    if (*c.trigger) {
      console.db().execute_script(std::string("CREATE TRIGGER Fail ") + c.trigger +
                                  " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    const ProcessedSms answer = console.intake.ProcessMessage(kPhone, c.text, kTime);
    EXPECT_EQ(answer.kept, c.kept) << c.text;
    EXPECT_EQ(answer.message_id, c.new_row ? stored_row() : std::nullopt) << c.text;
  }
}

TEST(ProcessMessageTest, TheGuestTotalFollowsTheRowsAsGuestsComeAndGo) {
  IntakeTestConsole console;
  console.AddGuest(kPhone);
  console.AddGuest(kPhone);  // an import left two rows of one number
  struct Step {
    const char* phone;
    const char* text;
  };
  // The total starts at 2, both rows of kPhone, and goes 3, 1, 2, 1, 2, 2. The first "stop" takes
  // two rows at once, so the count must fall by the rows deleted and not by one. The last comes
  // from an unknown number and must leave the total where it was.
  const Step steps[] = {{"+447700900002", "hi"},   {kPhone, "stop"},    {"+447700900003", "hello"},
                        {"+447700900002", "STOP"}, {kPhone, "I'm back"}, {"+447700900009", "stop"}};
  for (const Step& s : steps) {
    console.intake.ProcessMessage(s.phone, s.text, kTime);
    // Compared after every step, because two errors that cancel out would not show in the final
    // total.
    EXPECT_EQ(console.ctx().counters.UserCount, console.Count("SELECT COUNT(*) FROM Numbers")) << s.text;
  }
  EXPECT_EQ(console.ctx().ui.Label("info"), "Total Users: 2");
}

}  // namespace
}  // namespace zeb
