#include "common/logs/event_logs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/db/testing/temp_folder.h"
#include "common/loop/virtual_event_loop.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Given as fixed text rather than taken from loop_, so file names stay the same when a test
// advances the clock.
constexpr const char* kStamp = "2014-Mar-07-Friday-21-05";

class EventLogsTest : public ::testing::Test {
 protected:
  // EventLogs cannot be copied; the returned object is built directly in the caller's variable. It
  // keeps a reference to loop_, so it must not outlive the fixture.
  EventLogs Make(EventLogs::Switches switches) { return EventLogs(folder_.path(), kStamp, "4.0.0.1", switches, loop_); }
  std::string Read(const fs::path& path) const { return ReadFileIfExists(path).value_or("<missing>"); }
  // An append leaves the inode number as it was, whereas replacing the file by a new one changes
  // it. A failed stat gives 0.
  static ino_t InodeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }

  testing::TempFolder folder_;
  VirtualEventLoop loop_;  // starts Friday 7 March 2014, 21:05:00.000
};

TEST_F(EventLogsTest, FileNamesSectionsAndKeys) {
  EventLogs logs = Make({.event_log = true, .gsm_log = true});
  // 1042 ms after 21:05:00.000 gives 21:05:01:042, so the seconds and the zero-padded milliseconds
  // both show in the keys.
  loop_.advance(milliseconds(1042));
  EXPECT_TRUE(logs.WriteErrorLog("AddMsg - disk full"));
  EXPECT_TRUE(logs.WriteEventLog("AddMsg"));
  EXPECT_TRUE(logs.WriteGSMLog("thread started"));
  EXPECT_TRUE(logs.WriteMessageLog("Sam: hello - 21:05"));
  logs.WriteDroppedSmsLog("DoVote - no handler - +447700900001 - b");

  EXPECT_EQ(logs.error_log_path(), folder_ / "2014-Mar-07-Friday-21-05 - Error Log.ini");
  // The blank before '=' ends the key format and the blank after it is put before the text. The
  // message log differs: its key ends in two blanks and its value has none in front, hence "pm
  // =Sam". Its hour is also unpadded, 9 instead of 09.
  EXPECT_EQ(Read(logs.error_log_path()), "[ErrorLog]\r\nFri 07 Mar - 09:05:01:042 pm = AddMsg - disk full\r\n");
  EXPECT_EQ(Read(folder_ / "2014-Mar-07-Friday-21-05 - Event_Log.ini"),
            "[EventLog]\r\n4.0.0.1 - Fri 07 Mar - 21:05:01:042 = AddMsg\r\n");
  EXPECT_EQ(Read(folder_ / "2014-Mar-07-Friday-21-05 - GSM_Log.ini"),
            "[GSMLog]\r\n4.0.0.1 - Fri 07 Mar - 21:05:01:042 = thread started\r\n");
  EXPECT_EQ(Read(folder_ / "2014-Mar-07-Friday-21-05 - Message Log.ini"),
            "[MessageHistory]\r\nFri 07 Mar 14 - 9:05:01:042 pm  =Sam: hello - 21:05\r\n");
  EXPECT_EQ(Read(folder_ / "2014-Mar-07-Friday-21-05 - Dropped SMS Log.ini"),
            "[DroppedSMS]\r\nFri 07 Mar - 09:05:01:042 pm = DoVote - no handler - +447700900001 - b\r\n");
}

// An SMS's entries wait for its commit: nothing is on disk while they are
// held, and they are written in order with the times they were made at.
TEST_F(EventLogsTest, HeldEntriesAreWrittenAtTheOutermostReleaseWithTheirOwnTimes) {
  EventLogs logs = Make({});
  logs.Hold();
  logs.Hold();
  loop_.advance(milliseconds(1042));
  logs.WriteErrorLog("SetUserName - locked");
  EXPECT_TRUE(logs.WriteMessageLog("Sam: hello - 21:05"));
  EXPECT_FALSE(logs.WriteMessageLog("Sam: hello - 21:05"));  // seen at once, not at the release
  loop_.advance(milliseconds(5));
  logs.WriteDroppedSmsLog("DoVote - failed - +447700900001 - b");
  logs.Release();
  EXPECT_EQ(Read(logs.error_log_path()), "<missing>");
  logs.Release();
  EXPECT_EQ(Read(logs.error_log_path()), "[ErrorLog]\r\nFri 07 Mar - 09:05:01:042 pm = SetUserName - locked\r\n");
  EXPECT_EQ(Read(logs.message_log_path()), "[MessageHistory]\r\nFri 07 Mar 14 - 9:05:01:042 pm  =Sam: hello - 21:05\r\n");
  EXPECT_EQ(Read(logs.dropped_sms_log_path()),
            "[DroppedSMS]\r\nFri 07 Mar - 09:05:01:047 pm = DoVote - failed - +447700900001 - b\r\n");
}

TEST_F(EventLogsTest, SwitchedOffLogsCreateNoFiles) {
  EventLogs logs = Make({});
  EXPECT_TRUE(logs.WriteEventLog("process_message"));
  EXPECT_TRUE(logs.WriteGSMLog("trace"));
  // Checked before the error log is written, as that one has no switch and creates its file.
  EXPECT_TRUE(fs::is_empty(folder_.path()));
  logs.WriteErrorLog("oops");
  EXPECT_TRUE(fs::exists(logs.error_log_path()));
  EXPECT_FALSE(fs::exists(logs.event_log_path()));
  EXPECT_FALSE(fs::exists(logs.gsm_log_path()));
}

TEST_F(EventLogsTest, EveryEntryOfOneMillisecondIsKeptInOrderAndAppended) {
  EventLogs logs = Make({.event_log = true});
  logs.WriteEventLog("first");
  // Taken after the first entry, because the file does not exist until then.
  const auto inode = InodeOf(logs.event_log_path());
  for (const char* text : {"second", "third"}) logs.WriteEventLog(text);
  // Each log counts for itself: these three start at the plain key although the event log has
  // already reached #3 in the same millisecond.
  for (int i = 0; i < 3; ++i) logs.WriteMessageLog("Sam: hi " + std::to_string(i) + " - 21:05");
  loop_.advance(milliseconds(1));
  logs.WriteEventLog("next");

  EXPECT_EQ(Read(logs.event_log_path()),
            "[EventLog]\r\n4.0.0.1 - Fri 07 Mar - 21:05:00:000 = first\r\n"
            "4.0.0.1 - Fri 07 Mar - 21:05:00:000 #2 = second\r\n"
            "4.0.0.1 - Fri 07 Mar - 21:05:00:000 #3 = third\r\n"
            "4.0.0.1 - Fri 07 Mar - 21:05:00:001 = next\r\n");
  EXPECT_EQ(InodeOf(logs.event_log_path()), inode) << "appended, not rewritten";
  // An INI reader sees distinct keys whose time part is the usual one.
  const auto entries = IniFile(logs.message_log_path()).entries("MessageHistory");
  // Fatal on purpose, since the indexing below needs three entries.
  ASSERT_EQ(entries.size(), 3u);
  // The key is written with two trailing blanks, but reading trims them.
  const std::string prefix = "Fri 07 Mar 14 - 9:05:00:000 pm";
  EXPECT_EQ(entries[0], (IniFile::Entry{prefix, "Sam: hi 0 - 21:05"}));
  EXPECT_EQ(entries[1], (IniFile::Entry{prefix + " #2", "Sam: hi 1 - 21:05"}));
  EXPECT_EQ(entries[2], (IniFile::Entry{prefix + " #3", "Sam: hi 2 - 21:05"}));
  // The repeat check and the history still see each line once.
  EXPECT_FALSE(logs.WriteMessageLog("Sam: hi 1 - 21:05"));
  EXPECT_EQ(logs.message_history().size(), 3u);
}

TEST_F(EventLogsTest, ASecondRunInTheSameMinuteKeepsTheFirstRunsEntries) {
  // Both runs share the files: the session stamp is to the minute.
  Make({}).WriteErrorLog("first run");
  // A fresh loop starts at the same instant, so the second run produces the very key the first run
  // used.
  VirtualEventLoop same_start;
  EventLogs second(folder_.path(), kStamp, "4.0.0.1", {}, same_start);
  // The new object remembers no earlier key and tries the plain one; the file holds it already, so
  // the entry gets #2. The next entry counts on from there and goes straight to #3.
  second.WriteErrorLog("second run");
  second.WriteErrorLog("second run again");
  const auto entries = IniFile(second.error_log_path()).entries("ErrorLog");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], (IniFile::Entry{"Fri 07 Mar - 09:05:00:000 pm", "first run"}));
  EXPECT_EQ(entries[1], (IniFile::Entry{"Fri 07 Mar - 09:05:00:000 pm #2", "second run"}));
  EXPECT_EQ(entries[2], (IniFile::Entry{"Fri 07 Mar - 09:05:00:000 pm #3", "second run again"}));
}

TEST_F(EventLogsTest, ErrorLogRemovesLineFeedCarriageReturnPairs) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"a\n\rb", "ab"},         {"a\nb", "a\nb"},   {"a\r\nb", "a\r\nb"},
      {"\n\r\n\r", ""},         {"a\n\n\rb", "a\nb"}, {"tail\n", "tail\n"},
  };
  // In "a\n\n\rb" the first LF is followed by another LF and stays; the second is followed by CR
  // and goes with it, giving "a\nb". CR LF is the other order and is left alone.
  for (const auto& c : cases) EXPECT_EQ(RemoveLineFeedCarriageReturnPairs(c.text), c.expected);

  EventLogs logs = Make({});
  logs.WriteErrorLog("Could not send SMS - \n\rport closed");
  loop_.advance(milliseconds(1));
  logs.WriteErrorLog("modem\nreset");  // the lone LF stays, written visibly on the entry's line
  EXPECT_EQ(Read(logs.error_log_path()),
            "[ErrorLog]\r\nFri 07 Mar - 09:05:00:000 pm = Could not send SMS - port closed\r\n"
            "Fri 07 Mar - 09:05:00:001 pm = modem\\nreset\r\n");
}

TEST_F(EventLogsTest, AMessageLineIsWrittenOncePerRun) {
  // Declared outside the block because the listener holds a reference to it and so it has to
  // outlive logs.
  std::vector<std::string> shown;
  {
    EventLogs logs = Make({});
    logs.set_history_listener([&](const std::vector<std::string>& all) { shown = all; });
    EXPECT_TRUE(logs.WriteMessageLog("Sam: hi - 21:05"));
    // The later time makes no difference: a repeat is recognised by its text, not by its key.
    loop_.advance(milliseconds(5));
    EXPECT_FALSE(logs.WriteMessageLog("Sam: hi - 21:05"));
    EXPECT_TRUE(logs.WriteMessageLog("Jo: [x]=1\r\nsecond line - 21:06"));
    // The history keeps the line breaks as received; they are turned into visible characters just
    // for the log file.
    EXPECT_EQ(logs.message_history(), (std::vector<std::string>{"Sam: hi - 21:05", "Jo: [x]=1\r\nsecond line - 21:06"}));
    EXPECT_EQ(shown, logs.message_history());
    EXPECT_EQ(IniFile(logs.message_log_path()).entries("MessageHistory").size(), 2u);
    // A guest's line breaks cannot make a section or key of their own.
    EXPECT_EQ(IniFile(logs.message_log_path()).sections(), std::vector<std::string>{"MessageHistory"});

    EXPECT_TRUE(logs.SaveMessageHistory(folder_.path()));
    // The saved text keeps those breaks too, so the second message takes up two lines here.
    EXPECT_EQ(Read(folder_ / "2014-Mar-07-Friday-21-05.txt"),
              "Sam: hi - 21:05\r\nJo: [x]=1\r\nsecond line - 21:06\r\n");
  }
  loop_.advance(milliseconds(5));
  // Lines already seen are remembered in the object and not read back from the log, so the same
  // text is accepted although the file holds it.
  EventLogs restarted = Make({});
  EXPECT_TRUE(restarted.WriteMessageLog("Sam: hi - 21:05")) << "new again after a restart";
}

TEST_F(EventLogsTest, EmptyHistoryIsNotSaved) {
  EventLogs logs = Make({});
  // The empty history is noticed before a file is opened, which leaves the folder empty.
  EXPECT_FALSE(logs.SaveMessageHistory(folder_.path()));
  EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST_F(EventLogsTest, ALogThatCannotBeWrittenThrows) {
  // The event log must be switched on here; switched off, WriteEventLog would return true without
  // trying the missing folder.
  EventLogs logs(folder_ / "no Logs folder", kStamp, "4.0.0.1", {.event_log = true}, loop_);
  EXPECT_THROW(logs.WriteErrorLog("x"), FileError);
  EXPECT_THROW(logs.WriteEventLog("x"), FileError);
  EXPECT_THROW(logs.WriteMessageLog("line"), FileError);
  // The line is written first and remembered afterwards, so the exception leaves the history as it
  // was and a retry is not refused as a repeat.
  EXPECT_TRUE(logs.message_history().empty()) << "a line that was not written is not marked seen";
}

}  // namespace
}  // namespace zeb
