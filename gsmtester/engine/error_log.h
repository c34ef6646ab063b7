// The GSM tester's error log, "Logs/Error Log.ini" in the data home: section
// "ErrorLog", one key per error made of its time ("ddd dd mmm - hh:nn:ss
// am/pm " with the trailing space), value a space and the message. A second
// error in the same second gets "#2" (and so on) before the trailing space,
// so no error overwrites another.
//
// One thread (the loop). Throws FileError when the log cannot be written.
#pragma once

#include <filesystem>
#include <string>

#include "common/loop/event_loop.h"

namespace zeb {

class TesterErrorLog {
 public:
  explicit TesterErrorLog(const std::filesystem::path& data_home);

  void Write(WallTime when, const std::string& message);

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zeb
