/*
 * Pins the addresses built from typical settings, comparing whole strings so that a doubled or
 * lost slash shows.
 */
#include "common/settings/update_server.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

// Covers a missing and a present trailing slash, surrounding white space, and settings that
// already name the folder or the list. "V4Updates" keeps its own spelling, since only the
// comparison ignores case.
TEST(UpdateServerTest, EveryFormOfTheSettingNamesTheSameFolder) {
  const struct {
    const char* setting;
    const char* folder;
  } cases[] = {
      {"https://updates.example/zeb", "https://updates.example/zeb/v4updates/"},
      {"https://updates.example/zeb/", "https://updates.example/zeb/v4updates/"},
      {"  https://updates.example/zeb \r", "https://updates.example/zeb/v4updates/"},
      {"https://updates.example/zeb/v4updates", "https://updates.example/zeb/v4updates/"},
      {"https://updates.example/zeb/V4Updates/", "https://updates.example/zeb/V4Updates/"},
      {"https://updates.example/zeb/v4updates/updatefiles.ini", "https://updates.example/zeb/v4updates/"},
      {"https://updates.example/zeb/UpdateFiles.ini", "https://updates.example/zeb/v4updates/"},
  };
  for (const auto& c : cases) EXPECT_EQ(UpdateFolderUrl(c.setting), c.folder) << c.setting;
}

// In the last case the dots stay but both slashes are encoded, so the name cannot climb out of the
// folder; "?" and "#" cannot start a query or fragment.
TEST(UpdateServerTest, FilesOfTheFolder) {
  EXPECT_EQ(UpdateListUrl("https://u.example"), "https://u.example/v4updates/updatefiles.ini");
  EXPECT_EQ(UpdateFileUrl("https://u.example", "update 1.zip"), "https://u.example/v4updates/update%201.zip");
  EXPECT_EQ(UpdateFileUrl("https://u.example", "../a/b?c#d"), "https://u.example/v4updates/..%2Fa%2Fb%3Fc%23d");
}

// White space alone counts as blank because it is trimmed first.
TEST(UpdateServerTest, ABlankSettingNamesNothing) {
  for (const char* setting : {"", "   "}) {
    EXPECT_EQ(UpdateFolderUrl(setting), "");
    EXPECT_EQ(UpdateListUrl(setting), "");
    EXPECT_EQ(UpdateFileUrl(setting, "a.zip"), "");
  }
}

}  // namespace
}  // namespace zeb
