/*
 * Runs the session functions against real INI files in a temporary folder. One test follows names
 * from adding to removal, one feeds in names that cannot be keys, and one compares the version
 * file byte for byte.
 */
#include "common/settings/sessions.h"

#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"
#include "common/text/date_format.h"

namespace zeb {
namespace {

TEST(SessionsTest, AddListAndRemove) {
  testing::TempFolder folder;
  IniFile sessions(folder / "sessions.ini");
  // The file does not exist yet, which must read as no sessions and not as an error.
  EXPECT_EQ(SessionChoices(sessions), std::vector<std::string>{"Default"});

  const WallTime friday = MakeLocalTime(2014, 3, 7, 21, 5, 9);
  AddSession(sessions, "saturday club", friday);
  AddSession(sessions, "Friday", friday);
  // The surrounding blanks must be gone in the list below.
  AddSession(sessions, " Album Launch ", friday);
  EXPECT_EQ(SessionChoices(sessions), (std::vector<std::string>{"Default", "Album Launch", "Friday", "saturday club"}));
  EXPECT_EQ(sessions.read("sessions", "Friday"), "Fri 07 Mar - 09:05:09 pm");

  // Removal matches the key without regard to case, so this takes out "Friday".
  RemoveSession(sessions, "FRIDAY");
  EXPECT_EQ(ReadSessionNames(sessions), (std::vector<std::string>{"Album Launch", "saturday club"}));
  RemoveSession(sessions, "Album Launch");
  RemoveSession(sessions, "saturday club");
  EXPECT_EQ(SessionChoices(sessions), std::vector<std::string>{"Default"});
}

TEST(SessionsTest, NamesThatCannotBeKeysAreRefused) {
  testing::TempFolder folder;
  IniFile sessions(folder / "sessions.ini");
  for (const char* bad : {"", "  ", "a=b", "[x]", ";x", "two\nlines"}) {
    EXPECT_THROW(AddSession(sessions, bad, WallTime{}), std::invalid_argument) << bad;
  }
  // The check comes before the write, so refused names never create the file.
  EXPECT_FALSE(sessions.exists());
}

TEST(SessionsTest, FilerVersionHasNoDots) {
  testing::TempFolder folder;
  IniFile version(folder / "currentvesion.ini");
  WriteFilerVersion(version, "4.0.0.1");
  EXPECT_EQ(ReadFileIfExists(version.path()), "[Version]\r\nFilerVersion=4001\r\n");
}

}  // namespace
}  // namespace zeb
