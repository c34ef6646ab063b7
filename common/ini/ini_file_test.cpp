#include "common/ini/ini_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "common/db/testing/temp_folder.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
 protected:
  // Binary mode keeps CR LF and lone LF as given. The stream is a temporary, so it is flushed and
  // closed at the end of the statement, before a test reads the file.
  void Put(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
  // The marker keeps an absent file apart from an existing empty one.
  std::string Content() const { return ReadFileIfExists(path_).value_or("<missing>"); }

  // Members are built in the order declared: path_ needs folder_ and ini_ needs path_, so the
  // three cannot be reordered.
  testing::TempFolder folder_;
  fs::path path_ = folder_ / "test.ini";
  IniFile ini_{path_};
};

// Blanks are trimmed on both sides of the comparison: " SETUP " from the caller finds [SETUP], and
// the indented Number line is found as NUMBER. The value 0123 comes back as text with its leading
// zero.
TEST_F(IniFileTest, SectionsAndKeysIgnoreCaseAndSurroundingBlanks) {
  Put("; a comment\r\n[SETUP]\r\nMSGInterval = 3 \r\n  Number=0123\r\n[style]\r\nMessageTemplate=a\\b.htm\r\n");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  } cases[] = {
      {"SETUP", "MSGInterval", "3"},       {"setup", "msginterval", "3"},     {"Setup", "NUMBER", "0123"},
      {"STYLE", "messagetemplate", "a\\b.htm"}, {" SETUP ", "MSGInterval", "3"}, {"SETUP", "Missing", std::nullopt},
      {"Other", "MSGInterval", std::nullopt},  {"SETUP", "; a comment", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini_.read(c.section, c.key), c.expected) << c.section << "/" << c.key;
  }
}

TEST_F(IniFileTest, ReadsLfOnlyFilesAndSkipsAByteOrderMark) {
  // The first three bytes are the UTF-8 byte order mark; if they were taken as part of the first
  // line, it would not start with '[' and SETUP would be lost. The last hex escape ends at '['
  // because that is no hex digit; a letter from A to F there would be swallowed by the escape.
  Put("\xEF\xBB\xBF[SETUP]\nA=1\nB=two\n");
  EXPECT_EQ(ini_.read("SETUP", "A"), "1");
  EXPECT_EQ(ini_.read_string("SETUP", "B", "x"), "two");
  EXPECT_EQ(ini_.sections(), std::vector<std::string>{"SETUP"});
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty) {
  EXPECT_FALSE(ini_.exists());
  EXPECT_EQ(ini_.read_string("SETUP", "Number", "fallback"), "fallback");
  EXPECT_TRUE(ini_.sections().empty());
  EXPECT_TRUE(ini_.entries("SETUP").empty());
}

TEST_F(IniFileTest, WholeNumbersAndBooleans) {
  struct Case {
    const char* stored;
    int as_int;    // fallback 7
    bool as_bool;  // fallback true
  } cases[] = {
      {"0", 0, false},   {"1", 1, true},    {"2", 2, true},      {"-1", -1, true},
      {" 42 ", 42, true}, {"+5", 5, true},  {"yes", 7, true},    {"true", 7, true},
      {"", 7, true},     {"3x", 7, true},   {"1.5", 7, true},    {"99999999999", 7, true},
  };
  // With fallback 7, "3x" and "99999999999" both read as 7: one has trailing text, the other does
  // not fit an int. With fallback true, just the stored "0" gives false.
  for (const auto& c : cases) {
    Put(std::string("[S]\r\nK=") + c.stored + "\r\n");
    EXPECT_EQ(ini_.read_int("S", "K", 7), c.as_int) << "'" << c.stored << "'";
    EXPECT_EQ(ini_.read_bool("S", "K", true), c.as_bool) << "'" << c.stored << "'";
  }
  // The table cannot tell a "yes" read as true from one that gave the fallback true, so the same
  // text is read again with fallback false.
  Put("[S]\r\nK=yes\r\n");
  EXPECT_FALSE(ini_.read_bool("S", "K", false));
  EXPECT_EQ(ini_.read_string("S", "K", "x"), "yes");
}

TEST_F(IniFileTest, BooleansAreWrittenAsOneAndZero) {
  ini_.write_bool("SETUP", "On", true);
  ini_.write_bool("SETUP", "Off", false);
  ini_.write_int("SETUP", "Count", -12);
  // The first write creates both file and section; the later keys follow in the order of the
  // calls.
  EXPECT_EQ(Content(), "[SETUP]\r\nOn=1\r\nOff=0\r\nCount=-12\r\n");
}

TEST_F(IniFileTest, SingleKeyWritesKeepTheRestOfTheFile) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } cases[] = {
      {"missing file", "<missing>", "SETUP", "RunConf", "0", "[SETUP]\r\nRunConf=0\r\n"},
      {"changed key keeps place, spelling and neighbours",
       "; top\r\n[SETUP]\r\nA = 1\r\nRunConf=1\r\nB=2\r\n\r\n[STYLE]\nX=y\n", "setup", "RUNCONF", "0",
       "; top\r\n[SETUP]\r\nA = 1\r\nRunConf=0\r\nB=2\r\n\r\n[STYLE]\nX=y\n"},
      {"new key after the section's last entry, before blank lines and the next section's comment",
       "[SETUP]\r\nA=1\r\n\r\n; style\r\n[STYLE]\r\nX=y\r\n", "SETUP", "New", "v",
       "[SETUP]\r\nA=1\r\nNew=v\r\n\r\n; style\r\n[STYLE]\r\nX=y\r\n"},
      {"new key at the end of the last section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "b", "z", "3",
       "[A]\r\nx=1\r\n[B]\r\ny=2\r\nz=3\r\n"},
      {"new key when the last line has no line end", "[B]\r\ny=2", "B", "z", "3", "[B]\r\ny=2\r\nz=3\r\n"},
      {"new key in an empty section", "[A]\r\n[B]\r\n", "A", "k", "v", "[A]\r\nk=v\r\n[B]\r\n"},
      {"new section at the end", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n[B]\r\nk=v\r\n"},
      {"new section after a last line without line end", "[A]\r\nx=1", "B", "k", "v",
       "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
      {"changed last line keeps having no line end", "[A]\r\nx=1", "A", "x", "2", "[A]\r\nx=2"},
      {"only the first copy of a key changes", "[A]\r\nx=1\r\nx=9\r\n", "A", "X", "2", "[A]\r\nx=2\r\nx=9\r\n"},
      {"empty value", "[A]\r\nx=1\r\n", "A", "x", "", "[A]\r\nx=\r\n"},
  };
  for (const auto& c : cases) {
    // Starting without a file lets the "<missing>" row test creation and keeps one row's result
    // out of the next.
    fs::remove(path_);
    if (c.before != "<missing>") Put(c.before);
    ini_.write(c.section, c.key, c.value);
    // Whole-file comparison shows line ends too. Adding z=3 after an unterminated y=2 first ends
    // that line with CR LF, while changing an unterminated x=1 to x=2 adds no line end. An LF-only
    // file keeps its LF lines and gets CR LF on the new ones.
    EXPECT_EQ(Content(), c.after) << c.name;
  }
}

TEST_F(IniFileTest, EraseKeyAndSection) {
  // Holds both kinds of duplicate: X=3 repeats x within [A], and [a] repeats the section. Erasing
  // key x drops x=1 and X=3 but leaves x=5 in the second copy; erasing section A drops both
  // copies, along with the note.
  const std::string file = "[A]\r\nx=1\r\ny=2\r\nX=3\r\n; note\r\n[B]\r\nz=4\r\n[a]\r\nx=5\r\n";
  struct Case {
    const char* name;
    bool section_only;
    const char* section;
    const char* key;
    std::string after;
  } cases[] = {
      {"every copy of the key in the first section", false, "a", "x",
       "[A]\r\ny=2\r\n; note\r\n[B]\r\nz=4\r\n[a]\r\nx=5\r\n"},
      {"absent key", false, "B", "nothing", file},
      {"section with its lines, every copy", true, "A", "", "[B]\r\nz=4\r\n"},
      {"absent section", true, "C", "", file},
  };
  for (const auto& c : cases) {
    // Restored for each case, since an erase changes the file the next case needs.
    Put(file);
    c.section_only ? ini_.erase_section(c.section) : ini_.erase_key(c.section, c.key);
    EXPECT_EQ(Content(), c.after) << c.name;
  }
  fs::remove(path_);
  ini_.erase_key("A", "x");
  EXPECT_FALSE(ini_.exists()) << "erasing from a missing file creates nothing";
}

TEST_F(IniFileTest, ListsSectionsKeysAndEntriesInFileOrder) {
  Put("[Zeta]\r\nb=2\r\na=1\r\nB=3\r\njunk line\r\n[Alpha]\r\n[zeta]\r\nc=4\r\n");
  EXPECT_EQ(ini_.sections(), (std::vector<std::string>{"Zeta", "Alpha"}));
  EXPECT_EQ(ini_.keys("ZETA"), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(ini_.entries("zeta"), (std::vector<IniFile::Entry>{{"b", "2"}, {"a", "1"}}));
  // A list reads every line, a repeated key too.
  EXPECT_EQ(ini_.lines("zeta"), (std::vector<IniFile::Entry>{{"b", "2"}, {"a", "1"}, {"B", "3"}}));
  EXPECT_TRUE(ini_.has_section("alpha"));
  EXPECT_TRUE(ini_.keys("Alpha").empty());
  EXPECT_TRUE(ini_.has_key("Zeta", "A"));
  EXPECT_FALSE(ini_.has_key("Zeta", "c"));
}

TEST_F(IniFileTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
  Put("[A]\r\nx=1\r\n");
  const std::tuple<const char*, const char*, const char*> bad[] = {
      {"", "k", "v"},       {"A]", "k", "v"},  {"A\n", "k", "v"},   {"A", "", "v"},
      {"A", "k=1", "v"},    {"A", "[k", "v"},  {"A", ";k", "v"},    {"A", "k\r", "v"},
      {"A", "k", "v\r\n[B]"}, {"A", "k", "line\nbreak"},
  };
  // Written unchecked, the value "v\r\n[B]" would end its line early and open a section B.
  for (const auto& [section, key, value] : bad) {
    EXPECT_THROW(ini_.write(section, key, value), std::invalid_argument) << section << "/" << key << "/" << value;
  }
  // The arguments must be refused before the file is touched, so it still holds its first content
  // after all the attempts.
  EXPECT_EQ(Content(), "[A]\r\nx=1\r\n");
}

TEST_F(IniFileTest, AFailedWriteThrowsAClearErrorAndChangesNothing) {
  Put("[SETUP]\r\nRunConf=1\r\n");
  ::chmod(path_.c_str(), 0444);
  // Replacing a file by rename needs write permission on the folder, not on the file, so the
  // read-only mode alone would not stop it. The write must refuse by itself and name both path and
  // cause.
  try {
    ini_.write("SETUP", "RunConf", "0");
    FAIL() << "a read-only file was written";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(path_.string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Content(), "[SETUP]\r\nRunConf=1\r\n");

  // A write creates a missing file but not a missing parent folder.
  IniFile nowhere(folder_ / "no such folder" / "x.ini");
  EXPECT_THROW(nowhere.write("A", "k", "v"), FileError);
}

TEST_F(IniFileTest, WritesLeaveNoTemporaryFilesAndKeepPermissions) {
  Put("[A]\r\n");
  ::chmod(path_.c_str(), 0640);
  // Five writes give any leftover temporary file five chances to show up in the listing below.
  for (int i = 0; i < 5; ++i) ini_.write_int("A", "k" + std::to_string(i), i);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_.path())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"test.ini"});
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  // A replacement file has its own mode, so 0640 must be carried over to it. The mask drops the
  // file type bits from st_mode.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(IniFileTest, WritesThroughASymbolicLinkToItsTarget) {
  const fs::path target = folder_ / "real.ini";
  std::ofstream(target, std::ios::binary) << "[A]\r\nx=1\r\n";
  // The link can be created because nothing has been put at path_ yet. Renaming a new file over
  // path_ itself would turn the link into a plain file and leave x=1 in the target.
  fs::create_symlink(target, path_);
  ini_.write("A", "x", "2");
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(ReadFileIfExists(target), "[A]\r\nx=2\r\n");
}

}  // namespace
}  // namespace zeb
