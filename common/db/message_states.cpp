#include "common/db/message_states.h"

namespace zeb {
namespace {

// A null State is journalled as "", so NULL in the journal means "no row".
constexpr std::string_view kInstall = R"sql(
CREATE TEMP TABLE IF NOT EXISTS MessageStateJournal (
  Seq INTEGER PRIMARY KEY,
  MessageId INTEGER,
  OldState TEXT,
  NewState TEXT
);
CREATE TEMP TRIGGER IF NOT EXISTS MessageStateInsert AFTER INSERT ON main.Messages BEGIN
  INSERT INTO MessageStateJournal (MessageId, OldState, NewState) VALUES (NEW.id, NULL, coalesce(NEW.State, ''));
END;
CREATE TEMP TRIGGER IF NOT EXISTS MessageStateDelete AFTER DELETE ON main.Messages BEGIN
  INSERT INTO MessageStateJournal (MessageId, OldState, NewState) VALUES (OLD.id, coalesce(OLD.State, ''), NULL);
END;
CREATE TEMP TRIGGER IF NOT EXISTS MessageStateUpdate AFTER UPDATE ON main.Messages BEGIN
  INSERT INTO MessageStateJournal (MessageId, OldState, NewState)
    SELECT OLD.id, coalesce(OLD.State, ''), coalesce(NEW.State, '') WHERE OLD.id = NEW.id;
  INSERT INTO MessageStateJournal (MessageId, OldState, NewState)
    SELECT OLD.id, coalesce(OLD.State, ''), NULL WHERE OLD.id <> NEW.id;
  INSERT INTO MessageStateJournal (MessageId, OldState, NewState)
    SELECT NEW.id, NULL, coalesce(NEW.State, '') WHERE OLD.id <> NEW.id;
END;
)sql";

constexpr std::string_view kUninstall = R"sql(
DROP TRIGGER IF EXISTS temp.MessageStateInsert;
DROP TRIGGER IF EXISTS temp.MessageStateDelete;
DROP TRIGGER IF EXISTS temp.MessageStateUpdate;
DROP TABLE IF EXISTS temp.MessageStateJournal;
)sql";

constexpr std::string_view kJournal = "SELECT MessageId, OldState, NewState FROM temp.MessageStateJournal ORDER BY Seq";
constexpr std::string_view kClearJournal = "DELETE FROM temp.MessageStateJournal";
constexpr std::string_view kCountByState = "SELECT coalesce(State, ''), COUNT(*) FROM Messages GROUP BY State";

std::string Folded(std::string_view state) {
  std::string out(state);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

MessageStateWatch::MessageStateWatch(Database& db) : db_(db) { db_.execute_script(kInstall); }

MessageStateWatch::~MessageStateWatch() {
  try {
    db_.execute_script(kUninstall);
  } catch (const DatabaseError&) {
    // The connection is closing anyway; its temp schema goes with it.
  }
}

MessageStateWatch::Tally& MessageStateWatch::tally(std::string_view state) { return tallies_[Folded(state)]; }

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
  db_.execute(kClearJournal);
  ++version_;
  for (auto& [state, t] : tallies_) t = Tally{.rows = 0, .version = version_};
  for (const Row& row : db_.query(kCountByState)) {
    Tally& t = tally(row.at(0).as_text());
    t.rows += row.at(1).as_int();
    t.version = version_;
  }
  counted_ = true;
}

MessageStateWatch::Update MessageStateWatch::Fold() {
  if (sqlite3_get_autocommit(db_.handle()) == 0) return {};
  const std::int64_t data_version = db_.query_one("PRAGMA data_version")->at(0).as_int();
  if (!counted_ || data_version != data_version_) {
    data_version_ = data_version;
    Recount();
    return {.recounted = true};
  }
  Update update;
  for (const Row& row : db_.query(kJournal)) {
    Change change{.version = ++version_, .id = row.at(0).as_int()};
    if (!row.at(1).is_null()) {
      change.had_old = true;
      change.old_state = row.at(1).as_text();
      Tally& t = tally(change.old_state);
      --t.rows;
      t.version = version_;
    }
    if (!row.at(2).is_null()) {
      change.has_new = true;
      change.new_state = row.at(2).as_text();
      Tally& t = tally(change.new_state);
      ++t.rows;
      t.version = version_;
    }
    update.changes.push_back(std::move(change));
  }
  if (!update.changes.empty()) db_.execute(kClearJournal);
  return update;
}

}  // namespace zeb
