/*
 * Stores each error under a key made from its time, looking for a free key first.
 */
#include "gsmtester/engine/error_log.h"

#include <algorithm>

#include "common/ini/ini_file.h"
#include "common/text/date_format.h"

namespace zeb {

namespace {
constexpr std::string_view kSection = "ErrorLog";
constexpr std::string_view kKeyFormat = "ddd dd mmm - hh:nn:ss am/pm";
}  // namespace

TesterErrorLog::TesterErrorLog(const std::filesystem::path& data_home)
    : path_(data_home / "Logs" / "Error Log.ini") {}

void TesterErrorLog::Write(WallTime when, const std::string& message) {
  std::filesystem::create_directories(path_.parent_path());
  IniFile file(path_);
  const std::string base = FormatDateTime(kKeyFormat, when);
  std::string key = base + " ";
  // With the plain key taken, n = 2 tries "... pm #2 ", then "#3 ", until one is free.
  for (int n = 2; file.has_key(kSection, key); ++n) key = base + " #" + std::to_string(n) + " ";
  std::string line = " " + message;
  // Keeps the entry on one line; a CR LF pair becomes two spaces.
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  file.write(kSection, key, line);
}

}  // namespace zeb
