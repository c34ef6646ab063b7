// The logs of one run of the console, INI files in the Logs folder named
// after the session stamp: the error log (always), the event log and the GSM
// log (switches EventLog and GSMLog), the message log of every new screen
// message line, and the dropped-SMS log (always) of every SMS that was read
// and deleted from the modem without anything being made of it; plus the
// run's message history list.
//
// Every entry is one key made of the current time (from the loop's wall
// clock). A key is unique within its file: the second and later entries of
// one millisecond get " #2", " #3", ... after the time, so a reader that
// parses the time at the start of the key still reads it, and an entry is
// always an append, never a rewrite of the file. A log that cannot be
// written throws FileError to the caller; the error log never logs its own
// failure. Line breaks that remain in a text after the error log's own rule
// are written as the two characters "\r" / "\n", so one entry is always one
// line and a text cannot forge keys or sections.
//
// REQUIRES: loop thread only (workers hand their texts over first).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/ini/ini_appender.h"
#include "common/loop/event_loop.h"

namespace zeb {

inline constexpr std::string_view kErrorLogSuffix = " - Error Log.ini";
inline constexpr std::string_view kEventLogSuffix = " - Event_Log.ini";
inline constexpr std::string_view kGsmLogSuffix = " - GSM_Log.ini";
inline constexpr std::string_view kMessageLogSuffix = " - Message Log.ini";
inline constexpr std::string_view kDroppedSmsLogSuffix = " - Dropped SMS Log.ini";
inline constexpr std::string_view kErrorLogSection = "ErrorLog";
inline constexpr std::string_view kEventLogSection = "EventLog";
inline constexpr std::string_view kGsmLogSection = "GSMLog";
inline constexpr std::string_view kMessageLogSection = "MessageHistory";
inline constexpr std::string_view kDroppedSmsLogSection = "DroppedSMS";
inline constexpr std::string_view kErrorLogKeyFormat = "ddd dd mmm - hh:nn:ss:zzz am/pm ";
inline constexpr std::string_view kEventLogTimeFormat = "ddd dd mmm - hh:nn:ss:zzz";
inline constexpr std::string_view kMessageLogKeyFormat = "ddd dd mmm yy - h:nn:ss:zzz am/pm  ";

// The error log's rule: every line feed followed by a carriage return is
// removed; other line breaks stay.
std::string RemoveLineFeedCarriageReturnPairs(std::string_view text);

class EventLogs {
 public:
  struct Switches {
    bool event_log = false;  // setting EventLog
    bool gsm_log = false;    // setting GSMLog
  };
  // Called with the whole history list after each new message line.
  using HistoryListener = std::function<void(const std::vector<std::string>&)>;

  // version: four numbers joined by dots.
  EventLogs(std::filesystem::path logs_folder, std::string session_stamp, std::string version,
            Switches switches, EventLoop& clock);
  ~EventLogs();
  EventLogs(const EventLogs&) = delete;
  EventLogs& operator=(const EventLogs&) = delete;

  bool event_log_enabled() const { return switches_.event_log; }
  bool gsm_log_enabled() const { return switches_.gsm_log; }

  // Always true; throws FileError when the file cannot be written.
  bool WriteErrorLog(std::string_view text);
  // Write only when their switch is on; always true.
  bool WriteEventLog(std::string_view text);
  bool WriteGSMLog(std::string_view text);
  // False when the line was already written in this run; otherwise writes
  // it, adds it to the history list and returns true.
  bool WriteMessageLog(const std::string& message_line);
  // Always written; keyed as the error log. Throws FileError.
  void WriteDroppedSmsLog(std::string_view text);

  // Entries written between Hold and Release are kept and written at the
  // (outermost) Release, in order, with the times they were made at. The
  // intake holds them while an SMS's transaction is open, so a crash before
  // its commit loses the entries, never writes them for effects that did
  // not happen. Release throws the first FileError, after trying them all.
  void Hold();
  void Release();

  // The message lines of this run, in order.
  const std::vector<std::string>& message_history() const { return history_; }
  void set_history_listener(HistoryListener listener) { history_listener_ = std::move(listener); }
  // Writes the history as messages_history_folder / (session stamp + ".txt"),
  // one line each; false (and no file) when the history is empty.
  bool SaveMessageHistory(const std::filesystem::path& messages_history_folder) const;

  std::filesystem::path error_log_path() const;
  std::filesystem::path event_log_path() const;
  std::filesystem::path gsm_log_path() const;
  std::filesystem::path message_log_path() const;
  std::filesystem::path dropped_sms_log_path() const;

 private:
  // One log file, opened at its first entry.
  struct LogFile {
    std::string_view suffix, section;
    std::unique_ptr<IniAppender> appender;
    std::string last_time_key;  // of the last entry
    int last_number = 0;        // 1 for a key without " #n"
  };
  struct HeldEntry {
    LogFile* log;
    std::string time_key;
    std::string value;
  };
  // Writes value under time_key (at Release while held).
  void Write(LogFile& log, const std::string& time_key, std::string_view value);
  // Writes value under time_key, numbered when the file holds it already.
  void WriteNow(LogFile& log, const std::string& time_key, std::string_view value);
  std::string versioned_key() const;

  std::filesystem::path logs_folder_;
  std::string session_stamp_;
  std::string version_;
  Switches switches_;
  EventLoop& clock_;
  LogFile error_log_{kErrorLogSuffix, kErrorLogSection};
  LogFile event_log_{kEventLogSuffix, kEventLogSection};
  LogFile gsm_log_{kGsmLogSuffix, kGsmLogSection};
  LogFile message_log_{kMessageLogSuffix, kMessageLogSection};
  LogFile dropped_sms_log_{kDroppedSmsLogSuffix, kDroppedSmsLogSection};
  std::unordered_set<std::string> seen_lines_;
  int holds_ = 0;
  std::vector<HeldEntry> held_;
  std::vector<std::string> history_;
  HistoryListener history_listener_;
};

}  // namespace zeb
