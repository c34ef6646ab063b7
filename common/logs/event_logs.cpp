#include "common/logs/event_logs.h"

#include <exception>

#include "common/text/date_format.h"
#include "common/text/text_file.h"

namespace zeb {
namespace {

// One entry stays one line: a line break left in a text is written as the
// two characters "\r" or "\n". A NUL, which an INI value cannot hold, is
// left out.
std::string OnOneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  for (const char c : text) {
    if (c == '\0') continue;
    if (c == '\r') {
      out.append("\\r");
    } else if (c == '\n') {
      out.append("\\n");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string EntryValue(std::string_view text) { return " " + OnOneLine(text); }

// The time key with " #n" after the time and before the key's trailing
// blanks; the first entry of a millisecond keeps the plain key.
std::string NumberedKey(const std::string& time_key, int number) {
  if (number <= 1) return time_key;
  const std::size_t end = time_key.find_last_not_of(' ') + 1;
  return time_key.substr(0, end) + " #" + std::to_string(number) + time_key.substr(end);
}

}  // namespace

std::string RemoveLineFeedCarriageReturnPairs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\r') {
      ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

EventLogs::EventLogs(std::filesystem::path logs_folder, std::string session_stamp, std::string version,
                     Switches switches, EventLoop& clock)
    : logs_folder_(std::move(logs_folder)),
      session_stamp_(std::move(session_stamp)),
      version_(std::move(version)),
      switches_(switches),
      clock_(clock) {}

EventLogs::~EventLogs() = default;

void EventLogs::Write(LogFile& log, const std::string& time_key, std::string_view value) {
  if (holds_ > 0) {
    held_.push_back({&log, time_key, std::string(value)});
    return;
  }
  WriteNow(log, time_key, value);
}

void EventLogs::Hold() { ++holds_; }

void EventLogs::Release() {
  if (holds_ == 0 || --holds_ > 0) return;
  std::vector<HeldEntry> entries = std::move(held_);
  held_.clear();
  // Every entry gets its try; the first that cannot be written is raised.
  std::exception_ptr first_failure;
  for (const HeldEntry& entry : entries) {
    try {
      WriteNow(*entry.log, entry.time_key, entry.value);
    } catch (...) {
      if (!first_failure) first_failure = std::current_exception();
    }
  }
  if (first_failure) std::rethrow_exception(first_failure);
}

void EventLogs::WriteNow(LogFile& log, const std::string& time_key, std::string_view value) {
  if (!log.appender)
    log.appender = std::make_unique<IniAppender>(logs_folder_ / (session_stamp_ + std::string(log.suffix)));
  // Counting on from the last entry keeps a burst in one millisecond O(1)
  // per entry; the look-up also catches a key from before a clock step back.
  int number = time_key == log.last_time_key ? log.last_number + 1 : 1;
  while (!log.appender->write_new(log.section, NumberedKey(time_key, number), value)) ++number;
  log.last_time_key = time_key;
  log.last_number = number;
}

std::string EventLogs::versioned_key() const {
  return version_ + " - " + FormatDateTime(kEventLogTimeFormat, clock_.wall_now()) + " ";
}

bool EventLogs::WriteErrorLog(std::string_view text) {
  Write(error_log_, FormatDateTime(kErrorLogKeyFormat, clock_.wall_now()),
        EntryValue(RemoveLineFeedCarriageReturnPairs(text)));
  return true;
}

bool EventLogs::WriteEventLog(std::string_view text) {
  if (switches_.event_log) Write(event_log_, versioned_key(), EntryValue(text));
  return true;
}

bool EventLogs::WriteGSMLog(std::string_view text) {
  if (switches_.gsm_log) Write(gsm_log_, versioned_key(), EntryValue(text));
  return true;
}

void EventLogs::WriteDroppedSmsLog(std::string_view text) {
  Write(dropped_sms_log_, FormatDateTime(kErrorLogKeyFormat, clock_.wall_now()), EntryValue(text));
}

bool EventLogs::WriteMessageLog(const std::string& message_line) {
  if (seen_lines_.contains(message_line)) return false;
  Write(message_log_, FormatDateTime(kMessageLogKeyFormat, clock_.wall_now()), OnOneLine(message_line));
  seen_lines_.insert(message_line);
  history_.push_back(message_line);
  if (history_listener_) history_listener_(history_);
  return true;
}

bool EventLogs::SaveMessageHistory(const std::filesystem::path& messages_history_folder) const {
  if (history_.empty()) return false;
  WriteTextFileLines(messages_history_folder / (session_stamp_ + ".txt"), history_);
  return true;
}

std::filesystem::path EventLogs::error_log_path() const { return logs_folder_ / (session_stamp_ + std::string(kErrorLogSuffix)); }
std::filesystem::path EventLogs::event_log_path() const { return logs_folder_ / (session_stamp_ + std::string(kEventLogSuffix)); }
std::filesystem::path EventLogs::gsm_log_path() const { return logs_folder_ / (session_stamp_ + std::string(kGsmLogSuffix)); }
std::filesystem::path EventLogs::message_log_path() const {
  return logs_folder_ / (session_stamp_ + std::string(kMessageLogSuffix));
}
std::filesystem::path EventLogs::dropped_sms_log_path() const {
  return logs_folder_ / (session_stamp_ + std::string(kDroppedSmsLogSuffix));
}

}  // namespace zeb
