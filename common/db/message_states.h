// How many Messages rows each State holds, and a version per State that
// moves whenever a row of that State is added, changed or removed, kept
// without reading the table again: temporary triggers of this connection
// note each row change in a temporary journal, and Update() folds the
// journal in. Both live in the connection's temp schema, so the file and the
// other programs that open it see nothing of them; and being tables, they
// roll back with the change that a transaction undoes.
//
// A change made by another connection is seen through PRAGMA data_version
// (when the caller asks) and answered by counting the table again.
//
// States compare without regard to case, as the column does; a null State
// counts under "".
//
// REQUIRES: the thread that owns db; db outlives the watch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/db/database.h"
#include "common/db/message_state.h"

namespace zeb {

class MessageStateWatch {
 public:
  // One row change in the order it happened. A row that was inserted has
  // no old state, one that was deleted no new state.
  struct Change {
    std::uint64_t version = 0;
    std::int64_t id = 0;
    bool had_old = false;
    std::string old_state;
    bool has_new = false;
    std::string new_state;
  };

  struct Update {
    std::vector<Change> changes;
    // The counts were taken again from the table (the first update, or
    // another connection wrote): which rows changed is not known, and every
    // version has moved.
    bool recounted = false;
  };

  // Installs the triggers. The counts are taken at the first Update().
  explicit MessageStateWatch(Database& db);
  ~MessageStateWatch();
  MessageStateWatch(const MessageStateWatch&) = delete;
  MessageStateWatch& operator=(const MessageStateWatch&) = delete;

  // Folds in what changed since the last call. Inside an open transaction
  // nothing is folded (it may still roll back); the next call after it does.
  // look_at_other_connections: also ask SQLite whether another connection
  // wrote (PRAGMA data_version, which takes a read lock: a caller on a hot
  // path asks now and then, not every time).
  Update Fold(bool look_at_other_connections = true);

  std::int64_t count(std::string_view state) const;
  // 0 until a row of that State changes (or a recount).
  std::uint64_t version(std::string_view state) const;
  // The version of the latest change of any State.
  std::uint64_t version() const { return version_; }

 private:
  struct Tally {
    std::int64_t rows = 0;
    std::uint64_t version = 0;
  };
  void Recount();
  Tally& tally(std::string_view state);

  Database& db_;
  const std::string journal_;  // the temp table; its triggers carry its name
  static constexpr std::int64_t kForgetAfterRows = 256;
  void ForgetRead();

  const std::string read_journal_, forget_journal_;
  // The journal's rows up to this Seq are folded in; kept until
  // kForgetAfterRows of them have gathered.
  std::int64_t read_up_to_ = 0;
  std::int64_t kept_read_rows_ = 0;
  bool counted_ = false;
  std::int64_t data_version_ = 0;
  // sqlite3_total_changes64 when the journal was last emptied.
  std::int64_t changes_seen_ = -1;
  std::uint64_t version_ = 0;
  // By State folded to lower case.
  std::unordered_map<std::string, Tally> tallies_;
};

}  // namespace zeb
