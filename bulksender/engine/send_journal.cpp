/*
 * Keeps one send run in a small SQLite file, so that a run cut off midway can be picked up again.
 * Begin replaces the stored run, MarkSending and MarkDone move a recipient from waiting through
 * sending to sent or failed, and Finish empties the tables. Unfinished rebuilds the run from what
 * is left. A recipient's Position is its index in the run's list, and the marks depend on that.
 * SQLite errors surface as DatabaseError.
 */
#include "bulksender/engine/send_journal.h"

#include <sqlite3.h>

#include "common/db/database.h"
#include "common/db/db_time.h"

namespace zeb {
namespace {

// The check on Id limits the journal to a single run. A recipient starts as 'waiting' by default,
// so Begin need not set a state.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS JournalRun (
  Id INTEGER PRIMARY KEY CHECK (Id = 1),
  Text TEXT NOT NULL,
  Session TEXT NOT NULL,
  Started TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS JournalRecipients (
  Position INTEGER PRIMARY KEY,
  Number TEXT NOT NULL,
  State TEXT NOT NULL DEFAULT 'waiting' CHECK (State IN ('waiting', 'sending', 'sent', 'failed')),
  Failure TEXT NOT NULL DEFAULT ''
);
)sql";

// One prepared statement, its values bound in order.
class Step {
 public:
  // If preparing fails the destructor does not run, but SQLite then leaves the statement null, so
  // there is nothing to finalize.
  Step(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) Fail();
  }
  ~Step() { sqlite3_finalize(statement_); }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

  Step& Bind(const std::string& text) {
    // SQLite numbers parameters from 1, hence the increment before use. SQLITE_TRANSIENT makes it
    // copy the text, so the caller's string need not outlive the call.
    if (sqlite3_bind_text(statement_, ++bound_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
      Fail();
    }
    return *this;
  }
  Step& Bind(std::int64_t value) {
    if (sqlite3_bind_int64(statement_, ++bound_, value) != SQLITE_OK) Fail();
    return *this;
  }
  // True while there is a row.
  bool Next() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  // Leaves the statement ready for new values. Without setting bound_ back to 0, the second row in
  // Begin would bind parameters 3 and 4, which do not exist.
  void Run() {
    Next();
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    bound_ = 0;
  }
  // A NULL column reads as an empty string.
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }

 private:
  [[noreturn]] void Fail() const { throw DatabaseError(sqlite3_errmsg(db_), sqlite3_extended_errcode(db_)); }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  int bound_ = 0;
};

}  // namespace

SendJournal::SendJournal(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kSendJournalName;
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails. The message is copied first because
    // closing the handle frees it.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError(message + ": " + file.string());
  }
  sqlite3_busy_timeout(db_, Database::kBusyTimeoutMs);
  // A mark must survive the program's death, not only a clean close.
  Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
  // Leaves existing tables and their rows alone, so a run from before a crash is still there for
  // Unfinished.
  Execute(kSchema);
}

SendJournal::~SendJournal() { sqlite3_close(db_); }

void SendJournal::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // Copied before sqlite3_free releases the original.
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw DatabaseError(message, sqlite3_extended_errcode(db_));
  }
}

// The old run goes and the new one comes in a single transaction, so a failure midway leaves the
// previous entry as it was.
void SendJournal::Begin(const std::vector<std::string>& numbers, const std::string& text,
                        const std::string& session, WallTime now) {
  Execute("BEGIN IMMEDIATE");
  try {
    Execute("DELETE FROM JournalRecipients; DELETE FROM JournalRun;");
    Step(db_, "INSERT INTO JournalRun (Id, Text, Session, Started) VALUES (1, ?, ?, ?)")
        .Bind(text)
        .Bind(session)
        .Bind(ToDbTime(now))
        .Run();
    Step insert(db_, "INSERT INTO JournalRecipients (Position, Number) VALUES (?, ?)");
    for (std::size_t i = 0; i < numbers.size(); ++i) insert.Bind(static_cast<std::int64_t>(i)).Bind(numbers[i]).Run();
    Execute("COMMIT");
  } catch (...) {
    // Calls SQLite directly, not through Execute, so a failed rollback cannot throw and hide the
    // original error.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Committed by itself before the send, so a crash during the send leaves the row at 'sending' and
// the doubt stays visible.
void SendJournal::MarkSending(std::size_t index) {
  Step(db_, "UPDATE JournalRecipients SET State = 'sending' WHERE Position = ?")
      .Bind(static_cast<std::int64_t>(index))
      .Run();
}

void SendJournal::MarkDone(std::size_t index, bool ok, const std::string& number, const std::string& error) {
  Step(db_, "UPDATE JournalRecipients SET State = ?, Failure = ? WHERE Position = ?")
      .Bind(std::string(ok ? "sent" : "failed"))
      .Bind(ok ? std::string() : number + " - " + error)
      .Bind(static_cast<std::int64_t>(index))
      .Run();
}

// Recipients go first: a run row left without recipients has no open row, and Unfinished reports
// nothing.
void SendJournal::Finish() { Execute("DELETE FROM JournalRecipients; DELETE FROM JournalRun;"); }

std::optional<UnfinishedRun> SendJournal::Unfinished() {
  UnfinishedRun run;
  {
    Step head(db_, "SELECT Text, Session, Started FROM JournalRun");
    if (!head.Next()) return std::nullopt;
    run.text = head.Text(0);
    run.session = head.Text(1);
    run.started = FromDbTime(head.Text(2));
  }
  Step rows(db_, "SELECT Number, State, Failure FROM JournalRecipients ORDER BY Position");
  bool found_next = false;
  while (rows.Next()) {
    const std::string state = rows.Text(1);
    // The first row without a result is where to go on. For sent, failed, sending, waiting this
    // gives next 2 with next_was_sending set, 1 sent and 1 failed. The size is taken before the
    // row's number is added, so it equals the row's index.
    if (!found_next && (state == "waiting" || state == "sending")) {
      run.next = run.numbers.size();
      run.next_was_sending = state == "sending";
      found_next = true;
    }
    if (state == "sent") ++run.sent;
    if (state == "failed") {
      ++run.failed;
      run.failures.push_back(rows.Text(2));
    }
    run.numbers.push_back(rows.Text(0));
  }
  // With a result for every recipient there is nothing to resume, even if Finish did not get to
  // run.
  if (!found_next) return std::nullopt;
  return run;
}

}  // namespace zeb
