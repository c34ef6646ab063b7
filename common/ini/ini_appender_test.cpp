#include "common/ini/ini_appender.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/db/testing/temp_folder.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

struct Write {
  const char* section;
  std::string key;
  const char* value;
};

// Runs the same writes through IniFile (rewriting) and IniAppender and
// compares the bytes after every write.
void ExpectSameAsRewriting(const std::string& start, const std::vector<Write>& writes, int expected_fast,
                           const char* name) {
  testing::TempFolder folder;
  const fs::path slow_path = folder / "slow.ini", fast_path = folder / "fast.ini";
  if (start != "<missing>") {
    std::ofstream(slow_path, std::ios::binary) << start;
    std::ofstream(fast_path, std::ios::binary) << start;
  }
  IniFile slow(slow_path);
  IniAppender fast(fast_path);
  for (const auto& w : writes) {
    slow.write(w.section, w.key, w.value);
    fast.write(w.section, w.key, w.value);
    ASSERT_EQ(ReadFileIfExists(fast_path), ReadFileIfExists(slow_path)) << name << ", after " << w.key;
  }
  EXPECT_EQ(fast.fast_writes(), expected_fast) << name;
}

TEST(IniAppenderTest, AppendsGiveTheSameBytesAsRewriting) {
  const std::vector<Write> log = {
      {"ErrorLog", "Fri 07 Mar - 09:05:00:000 pm ", " first"},
      {"ErrorLog", "Fri 07 Mar - 09:05:00:001 pm ", " second"},
      {"ErrorLog", "Fri 07 Mar - 09:05:00:002 pm ", " third"},
  };
  struct Case {
    const char* name;
    std::string start;
    int fast;
  } cases[] = {
      {"new file: first write creates it, the rest append", "<missing>", 2},
      {"a file of an earlier run in the same minute", "[ErrorLog]\r\nold= entry\r\n", 3},
      {"last line without a line end", "[ErrorLog]\r\nold= entry", 3},
      {"LF-only file", "[ErrorLog]\nold= entry\n", 3},
      {"trailing blank line: keys go before it, so no append", "[ErrorLog]\r\nold= entry\r\n\r\n", 0},
      {"another section last", "[ErrorLog]\r\n[Other]\r\nx=1\r\n", 0},
      {"a second copy of the section last", "[ErrorLog]\r\n[Other]\r\n[errorlog]\r\nx=1\r\n", 0},
      {"trailing comment", "[ErrorLog]\r\nold= entry\r\n; end\r\n", 0},
  };
  for (const auto& c : cases) ExpectSameAsRewriting(c.start, log, c.fast, c.name);
}

TEST(IniAppenderTest, RepeatedKeysAndOtherSectionsFallBackToRewriting) {
  ExpectSameAsRewriting("<missing>",
                        {{"Log", "a", "1"},
                         {"Log", "b", "2"},
                         {"LOG", "B", "3"},  // same key again: rewritten in place
                         {"Log", "c", "4"},
                         {"Other", "x", "5"},
                         {"Log", "d", "6"},  // no longer the last section
                         {"Other", "y", "7"}},
                        /*expected_fast=*/3, "mixed");
}

TEST(IniAppenderTest, NoticesChangesMadeByOthers) {
  testing::TempFolder folder;
  const fs::path path = folder / "log.ini";
  IniAppender appender(path);
  appender.write("Log", "a", "1");
  appender.write("Log", "b", "2");
  // Another program replaces the file (new inode) and then appends in place.
  IniFile(path).write("Log", "b", "changed");
  appender.write("Log", "a", "again");
  std::ofstream(path, std::ios::binary | std::ios::app) << "\r\n";
  appender.write("Log", "c", "3");
  EXPECT_EQ(ReadFileIfExists(path), "[Log]\r\na=again\r\nb=changed\r\nc=3\r\n\r\n");
}

TEST(IniAppenderTest, AFileOrFolderRemovedBetweenWritesIsMadeAgainByItsName) {
  testing::TempFolder folder;
  const fs::path logs = folder / "Logs", path = logs / "log.ini";
  fs::create_directories(logs);
  IniAppender appender(path);
  appender.write("Log", "a", "1");
  appender.write("Log", "b", "2");  // appended through the file it holds open
  fs::remove(path);
  appender.write("Log", "c", "3");
  EXPECT_EQ(ReadFileIfExists(path), "[Log]\r\nc=3\r\n");
  fs::remove_all(logs);  // the operator empties the log folder and it comes back
  fs::create_directories(logs);
  appender.write("Log", "d", "4");
  appender.write("Log", "e", "5");
  EXPECT_EQ(ReadFileIfExists(path), "[Log]\r\nd=4\r\ne=5\r\n");
  EXPECT_EQ(appender.fast_writes(), 2);
}

// write_new judges "already there" by the file as it is now, whoever wrote
// it, and writes like write() otherwise.
TEST(IniAppenderTest, WriteNewSeesTheFileAsItIsNow) {
  testing::TempFolder folder;
  const fs::path path = folder / "log.ini";
  std::ofstream(path, std::ios::binary) << "[Log]\r\nearlier run = x\r\n[Other]\r\nz=1\r\n";
  IniAppender appender(path);
  EXPECT_FALSE(appender.write_new("LOG", " Earlier Run", "y"));  // not the last section: read from the file
  EXPECT_TRUE(appender.write_new("Log", "a", "1"));
  EXPECT_TRUE(appender.write_new("Other", "a", "1"));  // appended
  EXPECT_FALSE(appender.write_new("other", "A", "2"));
  EXPECT_TRUE(appender.write_new("Other", "b", "2"));  // appended
  IniFile(path).write("Other", "c", "3");                // another writer
  EXPECT_FALSE(appender.write_new("Other", "c", "4"));
  EXPECT_TRUE(appender.write_new("Other", "d", "4"));  // rewritten: the file changed under the appender
  EXPECT_EQ(ReadFileIfExists(path), "[Log]\r\nearlier run = x\r\na=1\r\n[Other]\r\nz=1\r\na=1\r\nb=2\r\nc=3\r\nd=4\r\n");
  EXPECT_EQ(appender.fast_writes(), 2);
}

}  // namespace
}  // namespace zeb
