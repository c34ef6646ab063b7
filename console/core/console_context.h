// The console's program-wide working state, what the main window held: the
// loop, the data home, the settings record and the Setup options, the one
// database connection, the logs, the window state, the session and its
// counters, and the collaborators through which subsystems call each other.
// Built by the composition root (console_app) or, in tests, by
// console/testing/test_console.h. Every subsystem takes a ConsoleContext&.
//
// REQUIRES: loop thread for everything here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/db/database.h"
#include "common/ini/ini_file.h"
#include "common/logs/event_logs.h"
#include "common/loop/event_loop.h"
#include "common/settings/paths.h"
#include "common/settings/settings.h"
#include "console/core/change_notifier.h"
#include "console/core/collaborators.h"
#include "console/core/console_ui.h"
#include "console/core/setup_options.h"
#include "console/core/displayed_messages.h"

namespace zeb {

struct SessionInfo {
  std::string stamp;    // start time as "yyyy-mmm-dd-dddd-hh-nn"; names the run's logs
  std::string name;     // given to new guests
  std::string weekday;  // "dddd" of the start; the slideshow schedule's day
};

// The statistics RefreshCounts shows. All but UserCount start at 0 each run.
struct SessionCounters {
  int UserCount = 0;
  int SessionMessageCount = 0;
  int SessionVoteCount = 0;
  int SessionNewUsers = 0;
  int SessionRiraZezaCount = 0;
  int SessionGroupJoins = 0;

  void ResetSession() { *this = SessionCounters{.UserCount = UserCount}; }
};

// Collaborators, set by the composition root before the first timer runs.
// A null pointer means the subsystem is absent (a test that does not need it).
struct Collaborators {
  SmsOutbox* sms = nullptr;
  CountsRefresher* counts = nullptr;
  RotationControl* rotation = nullptr;
  ScreenOutput* output = nullptr;
  MessageSink* messages = nullptr;
  UserDirectory* users = nullptr;
  WordFilterEditor* word_filter = nullptr;
  PendingEdits* edits = nullptr;
};

struct ConsoleContext {
  EventLoop& loop;
  const DataHome& home;
  IniFile zebconf;  // "Conf/zebconf.ini"
  Settings& settings;
  SetupOptions& options;
  Database& db;
  EventLogs& logs;
  ConsoleUi& ui;
  ChangeNotifier& notifier;

  SessionInfo session;
  SessionCounters counters;
  bool templates_missing = false;  // a default template was missing at start-up
  bool closing = false;            // FormClose has begun

  // The screen list and how many of its entries a template shows (N).
  DisplayedMessages displayed;
  int DisplayCount = 6;

  Collaborators with;

  // The guard every operation that runs for an SMS, a modem event or a timer
  // uses: a failure writes prefix + its text to the error log and the
  // program goes on. Returns false when body threw.
  bool Guarded(std::string_view prefix, const std::function<void()>& body);

  // Writes text to the error log and never throws: when the log cannot be
  // written either (a full disk), the text goes to standard error.
  void LogError(const std::string& text);

  // CommitPendingEdits, which every voting action, every screen-changing
  // toolbar action, a panel's "X" and close run first. A failing save is
  // logged ("CommitPendingEdits - ") and the action goes on.
  void CommitPendingEdits() {
    if (with.edits) Guarded("CommitPendingEdits - ", [this] { with.edits->CommitPendingEdits(); });
  }

  // Calls the collaborator when present.
  void RefreshCounts() {
    if (with.counts) with.counts->RefreshCounts();
  }
};

}  // namespace zeb
