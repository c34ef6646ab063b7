/*
 * Writes two errors with the same time and reads the INI file back, to show that both are kept in
 * the order written.
 */
#include "gsmtester/engine/error_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/ini/ini_file.h"
#include "common/text/date_format.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

TEST(TesterErrorLogTest, ErrorsOfOneSecondAreAllKept) {
  const fs::path home = fs::temp_directory_path() / ("zeb-testerlog-" + std::to_string(::getpid()));
  fs::remove_all(home);
  TesterErrorLog log(home);
  const WallTime when = MakeLocalTime(2024, 3, 8, 21, 5, 7);
  log.Write(when, "Error (1034): No response");
  log.Write(when, "It looks like the SIM has a PIN code,\r\nplease disable this");

  const auto entries = IniFile(home / "Logs" / "Error Log.ini").entries("ErrorLog");
  ASSERT_EQ(entries.size(), 2u);
  // Write ends the key with a space and starts the value with one; entries() gives both back
  // without them.
  EXPECT_EQ(entries[0].first, "Fri 08 Mar - 09:05:07 pm");
  EXPECT_EQ(entries[0].second, "Error (1034): No response");
  EXPECT_EQ(entries[1].first, "Fri 08 Mar - 09:05:07 pm #2");
  // The two spaces after the comma are the replaced CR and LF.
  EXPECT_EQ(entries[1].second, "It looks like the SIM has a PIN code,  please disable this");
  fs::remove_all(home);
}

}  // namespace
}  // namespace zeb
