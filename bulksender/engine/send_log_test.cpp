// The send logs as files in a scratch folder.
#include "bulksender/engine/send_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/ini/ini_file.h"
#include "common/text/date_format.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Works below a folder named after the process id, so test processes running side by side do not
// meet. It is removed before and after each test; folder_ itself is not created here, which leaves
// that to PrepareFolder.
class SendLogTest : public ::testing::Test {
 protected:
  SendLogTest() : folder_(fs::temp_directory_path() / ("zeb-sendlog-" + std::to_string(::getpid())) / "SMS Logs") {
    fs::remove_all(folder_.parent_path());
  }
  ~SendLogTest() override { fs::remove_all(folder_.parent_path()); }
  fs::path folder_;
  const WallTime start_ = MakeLocalTime(2024, 3, 8, 21, 5);
};

// The expected values are those of the second send alone: the total is 4, not 14, and its line
// break has become two spaces.
TEST_F(SendLogTest, EachSendOfARunRewritesTheRunsOneFile) {
  SendLogs logs(folder_, start_);
  logs.PrepareFolder();
  logs.Write({.message = "first", .session = "Friday", .total = 10, .sent = 3, .failed = 0});
  logs.Write({.message = "second\r\nline", .session = "", .total = 4, .sent = 3, .failed = 1,
              .failures = {"+441 - No response"}});

  // Two Writes, yet a single file, named after the start time, 8 March 2024 at 21:05.
  EXPECT_EQ(logs.List(), std::vector<std::string>{"2024-Mar-08-Friday-21-05 - Event_Log.ini"});
  IniFile file(logs.run_file());
  EXPECT_EQ(file.read("MSGLOG", "MessageSend"), "second  line");
  EXPECT_EQ(file.read("MSGLOG", "SessionList"), "");
  EXPECT_EQ(file.read("MSGLOG", "TotalNumbers"), "4");
  EXPECT_EQ(file.read("MSGLOG", "SentMessages"), "3");
  EXPECT_EQ(file.read("MSGLOG", "FailedMessages"), "1");
  EXPECT_EQ(logs.Read(logs.run_file().filename().string())->failures, std::vector<std::string>{"+441 - No response"});
}

TEST_F(SendLogTest, ARunStartedInTheSameMinuteKeepsTheEarlierLog) {
  SendLogs earlier(folder_, start_);
  earlier.PrepareFolder();
  earlier.Write({.message = "earlier", .total = 1, .sent = 1});
  // Thirty seconds later is still 21:05, so both runs begin with the same name and the later one
  // has to step aside at its first Write.
  SendLogs later(folder_, start_ + std::chrono::seconds(30));
  later.Write({.message = "later", .total = 2, .sent = 2});
  // The second Write must stay in the "(2)" file; a "(3)" would make the count below three.
  later.Write({.message = "later again", .total = 2, .sent = 2});

  EXPECT_EQ(later.run_file().filename(), "2024-Mar-08-Friday-21-05 - Event_Log (2).ini");
  EXPECT_EQ(earlier.Read(earlier.run_file().filename().string())->message, "earlier");
  EXPECT_EQ(later.Read(later.run_file().filename().string())->message, "later again");
  EXPECT_EQ(later.List().size(), 2u);
}

TEST_F(SendLogTest, ReadTakesOnlyLogsOfTheFolder) {
  SendLogs logs(folder_, start_);
  logs.PrepareFolder();
  // This file really exists, so nullopt for "../outside.ini" must come from the check of the name
  // and not from a missing file.
  IniFile(folder_.parent_path() / "outside.ini").write("MSGLOG", "MessageSend", "secret");
  // "missing.ini" is the one that passes the name check and fails at the file itself.
  for (const char* name : {"../outside.ini", "/etc/passwd", "missing.ini", "", ".."}) {
    EXPECT_EQ(logs.Read(name), std::nullopt) << name;
  }
}

TEST_F(SendLogTest, AFolderThatCannotBeMadeIsNamed) {
  fs::create_directories(folder_.parent_path());
  // PrepareFolder cannot make a directory where a regular file has the name, which gives a failure
  // that does not depend on the user's permissions.
  IniFile(folder_).write("x", "y", "z");  // a file where the folder should be
  try {
    SendLogs(folder_, start_).PrepareFolder();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(folder_.string()), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace zeb
