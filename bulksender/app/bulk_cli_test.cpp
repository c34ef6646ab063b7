// The command-line mode, run as the program itself on a scratch home with
// the virtual modem.
#include <gtest/gtest.h>

#include "bulksender/engine/send_journal.h"
#include "bulksender/engine/send_log.h"
#include "bulksender/testing/test_home.h"
#include "toolshell/testing/run_program.h"

namespace zeb {
namespace {

using testing::BulkTestHome;
using testing::RunProgram;

// Each test fills home_ with guests and groups, runs the built binary to its end as a separate
// process, and checks its exit status, stdout and stderr. What was sent, and the logs written, are
// then read back from the same home. GoogleTest makes a new fixture for each test, so no guest,
// log or sent SMS carries over. Friday and Saturday exist in every test, so a test that needs an
// unknown session must use another name. Run takes its arguments by value, so putting --home in
// front leaves the caller's case table as it was.
class BulkCommandLineTest : public ::testing::Test {
 protected:
  BulkCommandLineTest() {
    home_.AddSession("Friday");
    home_.AddSession("Saturday");
  }
  testing::ProgramRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", home_.root().string()});
    return RunProgram(ZEB_BULKSENDER_BINARY, args);
  }
  BulkTestHome home_;
};

TEST_F(BulkCommandLineTest, DryRunListsTheRecipientsAndTheCount) {
  home_.AddGuest({.number = "+441111", .joined = MakeLocalTime(2024, 3, 8, 21, 0)});
  // Being banned keeps this guest out of every --all and ** All ** listing below, yet the Quiz
  // group still lists the number: the ban does not filter a group.
  home_.AddGuest({.number = "+442222", .banned = true});
  // Joined at 21:00 on 9 March, which the range 2024-03-09 to 09/03/2024 must still include: the
  // last day counts to its end, and the two date forms may be mixed. The guest of 8 March falls
  // outside it.
  home_.AddGuest({.number = "+443333", .session = "Saturday", .joined = MakeLocalTime(2024, 3, 9, 21, 0)});
  home_.AddGroup("Quiz", {"+442222"});
  // out is the whole of stdout, compared exactly. A range that runs backwards is no error: it
  // finds nobody, prints a count of 0 and still exits with 0.
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--all", "--dry-run"}, "+441111\n+443333\nNo. of numbers: 2\n"},
      {{"--session", "Saturday", "--dry-run"}, "+443333\nNo. of numbers: 1\n"},
      {{"--session", "** All **", "--dry-run", "--message", "Last orders"}, "+441111\n+443333\nNo. of numbers: 2\n"},
      {{"--all", "--from", "2024-03-09", "--to", "09/03/2024", "--dry-run"}, "+443333\nNo. of numbers: 1\n"},
      {{"--all", "--from", "2024-03-10", "--to", "2024-03-01", "--dry-run"}, "No. of numbers: 0\n"},
      {{"--group", "Quiz", "--dry-run"}, "+442222\nNo. of numbers: 1\n"},
  };
  for (const Case& c : cases) {
    const auto run = Run(c.args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[0];
  }
  EXPECT_TRUE(home_.SentNumbers().empty()) << "a dry run sends nothing";
}

TEST_F(BulkCommandLineTest, SendGoesToEveryRecipientAndWritesTheLog) {
  // The numbers are kept in the order added, so the comparison with SentNumbers below checks the
  // order and that nobody is texted twice, as well as who is reached.
  const auto numbers = home_.AddGuests(3);
  const auto run = Run({"--session", "Friday", "--message", "See you next Friday"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("3/3 Sent     0/3 Failed"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("3/3"), std::string::npos) << "the progress: " << run.err;
  EXPECT_EQ(home_.SentNumbers(), numbers);

  const SendLogs logs(SendLogs::FolderIn(home_.root()), {});
  const auto names = logs.List();
  // An assertion that stops the test, because names.front() on an empty list would be undefined.
  ASSERT_EQ(names.size(), 1u);
  const auto log = logs.Read(names.front());
  EXPECT_EQ(log->message, "See you next Friday");
  EXPECT_EQ(log->session, "Friday");
  EXPECT_EQ(log->total, 3);
  EXPECT_EQ(log->sent, 3);
}

TEST_F(BulkCommandLineTest, BadCommandLinesAndMessagesAreRefusedBeforeAnythingIsSent) {
  // Without a guest in the home, the closing check that nothing was sent would hold even if a bad
  // command line got through.
  home_.AddGuests(1);
  // err is a fragment looked for anywhere in stderr. The message of 161 characters is one over the
  // limit of 160, so it tests the edge itself.
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string err;
  } cases[] = {
      {{"--all", "--group", "Quiz", "--message", "x"}, 2, "give one of --session, --group and --all"},
      {{"--all"}, 2, "--message TEXT is needed"},
      {{"--all", "--message", "   "}, 2, "You must add a message!"},
      {{"--all", "--message", std::string(161, 'x')}, 2, "160 characters"},
      // A dry run checks the text as a real run does.
      {{"--all", "--dry-run", "--message", ""}, 2, "You must add a message!"},
      {{"--all", "--dry-run", "--message", std::string(161, 'x')}, 2, "160 characters"},
      {{"--all", "--from", "2024-13-01", "--to", "2024-03-01", "--dry-run"}, 2, "is not a date"},
      {{"--session", "Sunday", "--dry-run"}, 2, "There is no session of that name"},
      {{"--group", "Nobody", "--dry-run"}, 2, "There is no group of that name"},
      {{"--all", "--colour", "red"}, 2, "unknown option --colour"},
      {{"--resume", "--message", "x"}, 2, "--resume goes alone"},
      {{"--resume"}, 2, "There is no aborted send to resume"},
  };
  for (const Case& c : cases) {
    const auto run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
  EXPECT_TRUE(home_.SentNumbers().empty());
}

// A run cut off as a kill leaves it: the first guest sent, the second cut
// off during its send (it may have had it), the third and fourth not
// reached. --resume texts the three, names the one that may have it twice
// in the send log, and then leaves nothing to resume.
TEST_F(BulkCommandLineTest, ResumeGoesOnWithTheGuestsAnUnfinishedRunDidNotReach) {
  home_.UseVirtualModem();
  const std::vector<std::string> numbers = home_.AddGuests(4);
  std::vector<std::string> stored;
  // The journal marks guests by their position in this list. Reading in ID order makes position 0
  // the same guest as numbers[0], which the marks and the checks below rely on.
  for (const Row& row : home_.db().query("SELECT UserNumber FROM Numbers ORDER BY ID")) {
    stored.push_back(row.at(0).as_text());
  }
  const std::filesystem::path folder = SendLogs::FolderIn(home_.root());
  std::filesystem::create_directories(folder);
  {
    // The inner scope destroys this journal before the program starts and opens the same folder.
    SendJournal journal(folder);
    journal.Begin(stored, "Doors open at eight", "Friday", MakeLocalTime(2024, 3, 8, 21, 0));
    journal.MarkSending(0);
    journal.MarkDone(0, true, numbers[0], "");
    // Sending without a matching done is the trace a kill leaves in the middle of a send.
    journal.MarkSending(1);
  }

  const auto run = Run({"--resume"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The count covers the whole run: the one guest done before the cut plus the three texted now
  // make 4/4.
  EXPECT_NE(run.out.find("4/4 Sent     0/4 Failed"), std::string::npos) << run.out;
  EXPECT_EQ(home_.SentNumbers(), (std::vector<std::string>{numbers[1], numbers[2], numbers[3]}));
  const SendLogs logs(folder, {});
  const auto log = logs.Read(logs.List().front());
  ASSERT_TRUE(log);
  EXPECT_EQ(log->message, "Doors open at eight");
  // The possible repeat is listed among the failures although the totals show 0 failed, so this
  // list is not a count of failed sends.
  EXPECT_EQ(log->failures, std::vector<std::string>{numbers[1] + " - " + std::string(kSentAgainNote)});

  EXPECT_EQ(Run({"--resume"}).exit_code, 2) << "nothing is left to resume";
  EXPECT_EQ(home_.SentNumbers().size(), 3u);
}

TEST_F(BulkCommandLineTest, AHomeWithoutTheConsolesDatabaseIsNamed) {
  // RunProgram is called directly because Run would put the fixture's own home in front. The
  // options are valid, hence exit status 1 and not 2.
  const auto run = RunProgram(ZEB_BULKSENDER_BINARY, {"--home", (home_.root() / "nowhere").string(), "--all",
                                                      "--dry-run"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("There is no database at"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace zeb
