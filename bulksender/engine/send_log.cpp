/*
 * Keeps the outcome of a run's last send in an INI file and reads such files back. The constructor
 * derives a name from the start time, the first Write settles it against the files already in the
 * folder, and later Writes of the same object replace the values in that file. PrepareFolder is
 * the step that creates the folder. List and Read go by what lies in the folder, so they also
 * reach the logs of earlier runs; Read takes the bare names that List returns.
 */
#include "bulksender/engine/send_log.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "common/ini/ini_file.h"
#include "common/text/date_format.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMessageSend = "MessageSend";
constexpr std::string_view kSessionList = "SessionList";
constexpr std::string_view kTotalNumbers = "TotalNumbers";
constexpr std::string_view kSentMessages = "SentMessages";
constexpr std::string_view kFailedMessages = "FailedMessages";

// The message box may hold line breaks, an INI value cannot: they become
// spaces in the log's copy.
std::string OneLine(std::string_view text) {
  // Each CR and each LF is replaced on its own, so "a\r\nb" gets two spaces and the length stays
  // the same.
  std::string line(text);
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

// Only a bare file name passes. With a '/' in it, folder_ / name could point outside the folder,
// and an absolute path would replace the folder altogether.
bool IsLogName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != ".." &&
         name.ends_with(".ini");
}

}  // namespace

SendLogs::SendLogs(fs::path folder, WallTime start)
    : folder_(std::move(folder)), run_name_(FormatDateTime(kSendLogStampFormat, start) + std::string(kSendLogSuffix)) {}

fs::path SendLogs::FolderIn(const fs::path& data_home) { return data_home / "SMS Logs"; }

void SendLogs::PrepareFolder() const {
  std::error_code error;
  // A folder that is already there is no error. The is_directory check also covers a path that
  // holds something else while no error was set; the message then ends without a reason.
  fs::create_directories(folder_, error);
  if (error || !fs::is_directory(folder_)) {
    throw std::runtime_error("Cannot create the log folder " + folder_.string() +
                             (error ? ": " + error.message() : std::string()));
  }
}

void SendLogs::Write(const SendLogRecord& record) {
  if (!written_) {
    // The number goes before the extension: " - Event_Log.ini" becomes " - Event_Log (2).ini",
    // then "(3)" and so on until a name is free.
    const std::string base = run_name_.substr(0, run_name_.size() - std::string_view(".ini").size());
    for (int n = 2; fs::exists(folder_ / run_name_); ++n) run_name_ = base + " (" + std::to_string(n) + ").ini";
    // From here on the existing file is this run's own. Searching again would move every further
    // send to a new file.
    written_ = true;
  }
  IniFile file(run_file());
  file.write(kSendLogSection, kMessageSend, OneLine(record.message));
  file.write(kSendLogSection, kSessionList, OneLine(record.session));
  file.write_int(kSendLogSection, kTotalNumbers, record.total);
  file.write_int(kSendLogSection, kSentMessages, record.sent);
  file.write_int(kSendLogSection, kFailedMessages, record.failed);
  // The new list may be shorter than the last one: after three failures and then one, keys 2 and 3
  // would otherwise stay in the file.
  file.erase_section(kSendLogFailedSection);
  for (std::size_t i = 0; i < record.failures.size(); ++i) {
    file.write(kSendLogFailedSection, std::to_string(i + 1), OneLine(record.failures[i]));
  }
}

std::vector<std::string> SendLogs::List() const {
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code error;
  // A folder that is missing or cannot be read sets error, which ends the loop without an
  // exception; the names found so far are returned.
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (!it->is_regular_file(ignored) || it->path().extension() != ".ini") continue;
    found.emplace_back(it->last_write_time(ignored), it->path().filename().string());
  }
  // Files with the same write time are ordered by name, descending, so the order does not depend
  // on how the folder is read.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<std::string> names;
  for (auto& entry : found) names.push_back(std::move(entry.second));
  return names;
}

std::optional<SendLogRecord> SendLogs::Read(std::string_view name) const {
  if (!IsLogName(name)) return std::nullopt;
  IniFile file(folder_ / std::string(name));
  std::error_code error;
  // Checked before the values are read, as the defaults below would turn a missing file into an
  // empty record.
  if (!fs::is_regular_file(file.path(), error)) return std::nullopt;
  SendLogRecord record;
  record.message = file.read_string(kSendLogSection, kMessageSend, "");
  record.session = file.read_string(kSendLogSection, kSessionList, "");
  record.total = file.read_int(kSendLogSection, kTotalNumbers, 0);
  record.sent = file.read_int(kSendLogSection, kSentMessages, 0);
  record.failed = file.read_int(kSendLogSection, kFailedMessages, 0);
  for (auto& [key, line] : file.entries(kSendLogFailedSection)) record.failures.push_back(std::move(line));
  return record;
}

}  // namespace zeb
