/*
 * Keeps a row count and a version per State by replaying a journal that temporary triggers fill.
 * Fold either has Recount read the table afresh or takes the journal rows past read_up_to_; each
 * row lowers the tally of its old state and raises that of its new one. Both paths advance the
 * same version_, so a caller can compare a remembered version with the present one.
 */
#include "common/db/message_states.h"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

namespace zeb {
namespace {

// Each watch has a journal and triggers of its own (the name's suffix), so
// two watches on one connection never drop each other's. A null State is
// journalled as "", so NULL in the journal means "no row".
std::string InstallScript(const std::string& journal) {
  // An update that changes the id is journalled as a removal of the old id followed by an
  // insertion of the new one, so a Change needs just one id.
  return fmt::format(R"sql(
CREATE TEMP TABLE {j} (
  Seq INTEGER PRIMARY KEY AUTOINCREMENT,
  MessageId INTEGER,
  OldState TEXT,
  NewState TEXT
);
CREATE TEMP TRIGGER {j}Insert AFTER INSERT ON main.Messages BEGIN
  INSERT INTO {j} (MessageId, OldState, NewState) VALUES (NEW.id, NULL, coalesce(NEW.State, ''));
END;
CREATE TEMP TRIGGER {j}Delete AFTER DELETE ON main.Messages BEGIN
  INSERT INTO {j} (MessageId, OldState, NewState) VALUES (OLD.id, coalesce(OLD.State, ''), NULL);
END;
CREATE TEMP TRIGGER {j}Update AFTER UPDATE ON main.Messages BEGIN
  INSERT INTO {j} (MessageId, OldState, NewState)
    SELECT OLD.id, coalesce(OLD.State, ''), coalesce(NEW.State, '') WHERE OLD.id = NEW.id;
  INSERT INTO {j} (MessageId, OldState, NewState)
    SELECT OLD.id, coalesce(OLD.State, ''), NULL WHERE OLD.id <> NEW.id;
  INSERT INTO {j} (MessageId, OldState, NewState)
    SELECT NEW.id, NULL, coalesce(NEW.State, '') WHERE OLD.id <> NEW.id;
END;
)sql",
                     fmt::arg("j", journal));
}

std::string UninstallScript(const std::string& journal) {
  return fmt::format(
      "DROP TRIGGER IF EXISTS temp.{j}Insert; DROP TRIGGER IF EXISTS temp.{j}Delete; "
      "DROP TRIGGER IF EXISTS temp.{j}Update; DROP TABLE IF EXISTS temp.{j};",
      fmt::arg("j", journal));
}

constexpr std::string_view kCountByState = "SELECT coalesce(State, ''), COUNT(*) FROM Messages GROUP BY State";

// Folds ASCII letters only, as the column's NOCASE does, so "AUTH" and "auth" share one map key.
std::string Folded(std::string_view state) {
  std::string out(state);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Atomic because watches on different connections may be constructed on different threads.
int NextWatchNumber() {
  static std::atomic<int> next{1};
  return next++;
}

}  // namespace

// Both statement texts are built from journal_, which the class declares ahead of them; declared
// after them, it would be read before it was constructed.
MessageStateWatch::MessageStateWatch(Database& db)
    : db_(db),
      journal_("MessageStateJournal" + std::to_string(NextWatchNumber())),
      read_journal_("SELECT Seq, MessageId, OldState, NewState FROM temp." + journal_ + " WHERE Seq > ? ORDER BY Seq"),
      forget_journal_("DELETE FROM temp." + journal_ + " WHERE Seq <= ?") {
  db_.execute_script(InstallScript(journal_));
}

MessageStateWatch::~MessageStateWatch() {
  // A DatabaseError that left the destructor would end the program.
  try {
    db_.execute_script(UninstallScript(journal_));
  } catch (const DatabaseError&) {
    // The connection is closing anyway; its temp schema goes with it.
  }
}

MessageStateWatch::Tally& MessageStateWatch::tally(std::string_view state) { return tallies_[Folded(state)]; }

// Looks up with find rather than tally(), so asking for an unknown state gives 0 and adds no
// entry.
std::int64_t MessageStateWatch::count(std::string_view state) const {
  const auto it = tallies_.find(Folded(state));
  return it == tallies_.end() ? 0 : it->second.rows;
}

std::uint64_t MessageStateWatch::version(std::string_view state) const {
  const auto it = tallies_.find(Folded(state));
  return it == tallies_.end() ? 0 : it->second.version;
}

void MessageStateWatch::Recount() {
  // The journal holds nothing the count does not already see.
  read_up_to_ = std::max(read_up_to_, db_.query_one("SELECT max(Seq) FROM temp." + journal_)->at(0).as_int());
  ForgetRead();
  ++version_;
  // Known states are zeroed rather than erased, so one whose last row has gone reports 0 with a
  // moved version.
  for (auto& [state, t] : tallies_) t = Tally{.rows = 0, .version = version_};
  for (const Row& row : db_.query(kCountByState)) {
    Tally& t = tally(row.at(0).as_text());
    // NULL and '' are separate groups that both read as '', hence the sum: groups of 2 and 3 give
    // 5.
    t.rows += row.at(1).as_int();
    t.version = version_;
  }
  counted_ = true;
}

MessageStateWatch::Update MessageStateWatch::Fold(bool look_at_other_connections) {
  if (sqlite3_get_autocommit(db_.handle()) == 0) return {};
  if (!counted_ || look_at_other_connections) {
    // Read before the recount: if another connection commits in between, the next call sees a new
    // value and counts again. Read afterwards, that commit could go unnoticed.
    const std::int64_t data_version = db_.query_one("PRAGMA data_version")->at(0).as_int();
    if (!counted_ || data_version != data_version_) {
      data_version_ = data_version;
      Recount();
      // Taken after Recount, whose delete from the journal raises the total as well.
      changes_seen_ = sqlite3_total_changes64(db_.handle());
      return {.recounted = true};
    }
  }
  // Rows changed by triggers count too, so an unmoved total means nothing
  // new in the journal.
  if (sqlite3_total_changes64(db_.handle()) == changes_seen_) return {};
  const std::vector<Row> rows = db_.query(read_journal_, read_up_to_);
  if (!rows.empty()) read_up_to_ = rows.back().at(0).as_int();
  // Emptied now and then: a delete per fold would double its cost.
  if ((kept_read_rows_ += static_cast<std::int64_t>(rows.size())) >= kForgetAfterRows) ForgetRead();
  // Taken after ForgetRead for the same reason; an earlier value would send the next call to the
  // journal for nothing.
  changes_seen_ = sqlite3_total_changes64(db_.handle());
  Update update;
  update.changes.reserve(rows.size());
  for (const Row& row : rows) {
    // Moving a row from Stack to Authorised at version 7 takes one from "stack", adds one to
    // "authorised" and stamps both with 8. An edit that keeps the State leaves its count alone but
    // still moves its version.
    Change change{.version = ++version_, .id = row.at(1).as_int()};
    if (!row.at(2).is_null()) {
      change.had_old = true;
      change.old_state = row.at(2).as_text();
      Tally& t = tally(change.old_state);
      --t.rows;
      t.version = version_;
    }
    if (!row.at(3).is_null()) {
      change.has_new = true;
      change.new_state = row.at(3).as_text();
      Tally& t = tally(change.new_state);
      ++t.rows;
      t.version = version_;
    }
    update.changes.push_back(std::move(change));
  }
  return update;
}

// AUTOINCREMENT keeps Seq rising after the rows are deleted, so later entries still lie above
// read_up_to_.
void MessageStateWatch::ForgetRead() {
  db_.execute(forget_journal_, read_up_to_);
  kept_read_rows_ = 0;
}

}  // namespace zeb
