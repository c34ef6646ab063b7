#include "common/logs/event_logs.h"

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

IniAppender& EventLogs::appender(std::unique_ptr<IniAppender>& slot, std::string_view suffix) {
  if (!slot) slot = std::make_unique<IniAppender>(logs_folder_ / (session_stamp_ + std::string(suffix)));
  return *slot;
}

std::string EventLogs::versioned_key() const {
  return version_ + " - " + FormatDateTime(kEventLogTimeFormat, clock_.wall_now()) + " ";
}

bool EventLogs::WriteErrorLog(std::string_view text) {
  appender(error_log_, kErrorLogSuffix)
      .write(kErrorLogSection, FormatDateTime(kErrorLogKeyFormat, clock_.wall_now()),
             EntryValue(RemoveLineFeedCarriageReturnPairs(text)));
  return true;
}

bool EventLogs::WriteEventLog(std::string_view text) {
  if (switches_.event_log) appender(event_log_, kEventLogSuffix).write(kEventLogSection, versioned_key(), EntryValue(text));
  return true;
}

bool EventLogs::WriteGSMLog(std::string_view text) {
  if (switches_.gsm_log) appender(gsm_log_, kGsmLogSuffix).write(kGsmLogSection, versioned_key(), EntryValue(text));
  return true;
}

bool EventLogs::WriteMessageLog(const std::string& message_line) {
  if (seen_lines_.contains(message_line)) return false;
  appender(message_log_, kMessageLogSuffix)
      .write(kMessageLogSection, FormatDateTime(kMessageLogKeyFormat, clock_.wall_now()), OnOneLine(message_line));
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

}  // namespace zeb
