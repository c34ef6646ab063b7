// The bulk sender's window: the selection of recipients (by session and
// date range, or by group), the message box, the send run with its
// progress, abort and resume, the status panels, the modem information and
// the "   Logs   " tab. The page shows View() and calls the actions; every
// change is announced through the changed callback.
//
// A send run goes on a worker thread with a modem of its own, one
// recipient at a time; each step is handed to the loop thread, where the
// abort request is seen before the next recipient. "Send Message" always
// starts from the first row; after an abort, Resume goes on from the first
// recipient the aborted run did not try, so nobody gets the text twice.
// The run is kept in a journal of its own (send_journal.h), so a run cut off
// by a crash or a kill is offered for Resume at the next start.
//
// REQUIRES: loop thread for everything (the loop also owns the database).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bulksender/engine/bulk_settings.h"
#include "bulksender/engine/recipients.h"
#include "bulksender/engine/send_journal.h"
#include "bulksender/engine/send_log.h"
#include "bulksender/engine/send_run.h"
#include "common/db/database.h"
#include "common/ini/ini_file.h"
#include "common/loop/event_loop.h"
#include "common/modem/modem.h"
#include "toolshell/alerts.h"
#include "common/loop/hand_over_worker.h"

namespace zeb {

// Input the window refuses; what() is meant for the operator.
class BulkInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Enable data search" and its fields.
struct DateSearch {
  bool enabled = false;
  DateField field = DateField::Joined;
  std::chrono::year_month_day from{}, to{};
};

struct BulkSenderOptions {
  std::filesystem::path home;  // the data home
  ModemFactory modem_factory;
  PortLister list_ports;       // the machine's serial ports (for stored positions)
  WallTime start;              // the program's start: names this run's log
};

// What the window shows.
struct BulkView {
  std::vector<std::string> sessions;  // "** All **", then the names
  std::vector<std::string> groups;
  std::string session_picker;  // the chosen session, or "Select Session Name"
  std::string group_picker;    // the chosen group, or "Select Group Name"
  DateSearch date_search;
  std::string numbers_found;   // "Numbers Found : n"
  std::string message;         // the message box as the last selection set it
  int message_version = 0;     // one more each time a selection sets the box
  bool sending = false;
  bool send_enabled = false;
  bool abort_enabled = false;
  bool selection_enabled = true;  // both selection groups and the message box
  int progress = 0, progress_max = 0;
  int signal = 0;
  ModemInformation modem;
  std::string status;        // panel 0
  std::string counts;        // panel 2
  int sent = 0, failed = 0, total = 0;  // of the run shown in panel 2
  std::string abort_note;    // panel 3
  bool resume_available = false;
  std::size_t resume_remaining = 0;
  std::string resume_note;   // an unfinished run found at start, and what Resume does
};

class BulkSender {
 public:
  BulkSender(EventLoop& loop, Database& db, BulkSenderOptions options, std::function<void()> changed);
  ~BulkSender();
  BulkSender(const BulkSender&) = delete;
  BulkSender& operator=(const BulkSender&) = delete;

  // Start-up: the session list, the log folder (throws std::runtime_error
  // naming it when it cannot be made), both dates today, the group list.
  void Start();

  // Reads the session and group lists again (the console may have added
  // some since start-up).
  void RefreshLists();

  // A session picked (or "Update date search" with search): selects its
  // guests. Throws BulkInputError for a name not offered.
  void SelectSession(const std::string& session, const DateSearch& search);
  // "Update date search": the chosen session again with search. Throws
  // BulkInputError when no session is chosen yet.
  void UpdateDateSearch(const DateSearch& search);
  // A group picked: selects its members. Throws BulkInputError for a name
  // that is not a group.
  void SelectGroup(const std::string& group);

  // "Send Message" with the box's text. Throws BulkInputError for a text of
  // blanks ("You must add a message!"), one over 160 characters, or while a
  // run goes.
  void Send(const std::string& text);
  // "Abort Sending": the run stops before its next recipient.
  void Abort();
  // Goes on with the aborted run. Throws BulkInputError when there is none.
  void Resume();

  // The "   Logs   " tab.
  std::vector<std::string> LogNames() const { return logs_.List(); }
  std::optional<SendLogRecord> ReadLog(const std::string& name) const { return logs_.Read(name); }

  const BulkView& view() const { return view_; }
  const Alerts& alerts() const { return alerts_; }
  const std::vector<std::string>& selection() const { return selection_; }
  const SendLogs& logs() const { return logs_; }

 private:
  struct Run {
    std::vector<std::string> numbers;  // stored forms
    std::string text;
    std::string session;  // SessionList of the log
    std::size_t next = 0;
    int sent = 0, failed = 0;
    std::vector<std::string> failures;
    // The journal found the run cut off during the send to numbers[next].
    bool next_may_have_it = false;
  };
  class WorkerHooks;

  // The journal's unfinished run, when there is one, ready for Resume.
  void TakeUnfinishedRun();
  // Runs a journal step; a failure is shown and answers false.
  bool Journal(const std::function<void(SendJournal&)>& step);
  void StartRun(std::size_t from);
  void RunEnded(const SendRunResult& result);
  void ShowCounts();
  void Changed();
  std::chrono::year_month_day Today() const;

  EventLoop& loop_;
  Database& db_;
  BulkSenderOptions options_;
  std::function<void()> changed_;
  IniFile zebconf_;
  IniFile sessions_ini_;
  SendLogs logs_;
  Alerts alerts_;
  BulkView view_;
  std::string chosen_session_;  // SessionList: the session chosen last this run
  std::vector<std::string> selection_;
  Run run_;
  bool abort_requested_ = false;
  bool resumable_ = false;
  bool port_set_ = false;  // the run's settings named a port
  std::size_t resumed_from_ = 0;  // where the current run started
  std::unique_ptr<SendJournal> journal_;
  std::unique_ptr<HandOverWorker> worker_;
};

}  // namespace zeb
