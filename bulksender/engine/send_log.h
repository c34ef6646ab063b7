// The bulk sender's send logs in "SMS Logs/" of the data home: one INI file
// per program run, named after the run's start ("yyyy-mmm-dd-dddd-hh-nn" +
// " - Event_Log.ini"), section "MSGLOG" with the last send of the run:
// MessageSend, SessionList, TotalNumbers, SentMessages, FailedMessages.
// Section "FAILED" beside it lists each number whose send failed in that
// send with the modem's error text ("1=+447700900123 - <error>"), so a
// failure is never only a count.
//
// A run started in the same minute as an earlier one would get the earlier
// run's name; it takes the next free name instead (" (2)"), so no log is
// overwritten by another run.
//
// One thread (the loop, or the command line's). Throws FileError when a log
// cannot be written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/loop/event_loop.h"

namespace zeb {

inline constexpr std::string_view kSendLogSection = "MSGLOG";
inline constexpr std::string_view kSendLogFailedSection = "FAILED";
inline constexpr std::string_view kSendLogSuffix = " - Event_Log.ini";
inline constexpr std::string_view kSendLogStampFormat = "yyyy-mmm-dd-dddd-hh-nn";

struct SendLogRecord {
  std::string message;  // MessageSend
  std::string session;  // SessionList
  int total = 0;        // TotalNumbers
  int sent = 0;         // SentMessages
  int failed = 0;       // FailedMessages
  // "number - error text" of each failed send.
  std::vector<std::string> failures;
  friend bool operator==(const SendLogRecord&, const SendLogRecord&) = default;
};

class SendLogs {
 public:
  // folder: "SMS Logs/" of the data home; start: the program's start time.
  SendLogs(std::filesystem::path folder, WallTime start);

  // "<home>/SMS Logs".
  static std::filesystem::path FolderIn(const std::filesystem::path& data_home);

  // Creates the folder when missing. Throws std::runtime_error naming the
  // folder when that fails.
  void PrepareFolder() const;

  // Rewrites this run's log with record.
  void Write(const SendLogRecord& record);

  // The log files of the folder, newest first.
  std::vector<std::string> List() const;
  // A listed log's values; nullopt for a name that is not a log of the
  // folder (a path, a missing file).
  std::optional<SendLogRecord> Read(std::string_view name) const;

  // This run's file (after the first Write: the one written).
  std::filesystem::path run_file() const { return folder_ / run_name_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::string run_name_;
  bool written_ = false;
};

}  // namespace zeb
