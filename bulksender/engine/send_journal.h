// The journal of the bulk sender's send run: a small SQLite file of its own,
// "SMS Logs/bulk-journal.db" beside the send logs (the shared database is
// only read), that holds the run's text and recipients and what became of
// each. A recipient is marked "sending" (committed) before its SMS goes to
// the modem and "sent" or "failed" after, so a run cut off by a crash, a
// kill or a power cut can go on with exactly the guests it did not reach.
//
// The one window left is the modem's: a recipient found "sending" may have
// had the SMS (a GSM modem does not tell whether a submit cut off by a lost
// link was taken), and is sent again: at most once more, and the send log
// names it (kSentAgainNote).
//
// A finished run is forgotten; an aborted or cut-off one stays until it is
// resumed to its end or a new run replaces it.
//
// One thread (the loop's). Throws DatabaseError when the file cannot be
// read or written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/loop/event_loop.h"

struct sqlite3;

namespace zeb {

inline constexpr std::string_view kSendJournalName = "bulk-journal.db";
inline constexpr std::string_view kSentAgainNote =
    "sent again: the bulk sender stopped during its send, so it may reach the guest twice";

// A run that did not reach its end.
struct UnfinishedRun {
  std::string text;
  std::string session;
  WallTime started;
  std::vector<std::string> numbers;   // stored forms, in the run's order
  std::size_t next = 0;               // the first recipient not yet done
  bool next_was_sending = false;      // cut off during its send: it may have it
  int sent = 0, failed = 0;
  std::vector<std::string> failures;  // "number - error"
};

class SendJournal {
 public:
  // folder: "SMS Logs/" (it must exist).
  explicit SendJournal(const std::filesystem::path& folder);
  ~SendJournal();
  SendJournal(const SendJournal&) = delete;
  SendJournal& operator=(const SendJournal&) = delete;

  // A new run replaces whatever the journal held.
  void Begin(const std::vector<std::string>& numbers, const std::string& text, const std::string& session,
             WallTime now);
  // Before the SMS to recipient index goes to the modem.
  void MarkSending(std::size_t index);
  // After it: error is the modem's text when it failed.
  void MarkDone(std::size_t index, bool ok, const std::string& number, const std::string& error);
  // Every recipient was tried: nothing is left to resume.
  void Finish();

  // The run the journal holds, when it did not reach its end.
  std::optional<UnfinishedRun> Unfinished();

 private:
  void Execute(const char* sql);

  sqlite3* db_ = nullptr;
};

}  // namespace zeb
