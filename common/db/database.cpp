/*
 * Wraps one SQLite connection so that callers deal in values, rows and exceptions instead of
 * handles and result codes. A query leases a compiled statement from the cache or compiles one,
 * binds its parameters, steps through the rows, and hands the statement back when the Statement
 * object is destroyed, also when an exception passes through. The cache holds idle statements
 * only, so a leased one has a single user. Transactions read SQLite's autocommit flag to learn
 * whether they are the outermost one and whether there is still something to undo.
 */
#include "common/db/database.h"

#include <charconv>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "common/db/schema.h"

namespace zeb {
namespace {

// Folds ASCII letters only, whatever the locale; the bytes of other UTF-8 characters must match
// exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Strips control characters as well as spaces. Without the cast, UTF-8 bytes would be negative
// where char is signed and would be stripped as blanks. The result points into the argument's
// storage.
std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// True when the text after the first statement holds another one (not just
// blanks, semicolons or comments).
bool has_more_statements(sqlite3* db, const char* tail, const char* end) {
  while (tail != nullptr && tail < end) {
    sqlite3_stmt* next = nullptr;
    const char* rest = nullptr;
    const int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &next, &rest);
    // Text that does not compile still counts as a further statement, so the caller refuses it
    // instead of dropping it silently.
    if (rc != SQLITE_OK) return true;
    if (next != nullptr) {
      sqlite3_finalize(next);
      return true;
    }
    // No progress means nothing is left to parse; without this check the loop could spin on the
    // same text.
    if (rest == tail) break;
    tail = rest;
  }
  return false;
}

// Idle statements beyond this are finalized instead of cached; the console
// runs a few dozen distinct texts, so the cap only guards against a caller
// that builds unbounded variants.
constexpr std::size_t kMaxCachedStatements = 256;

}  // namespace

// ---- Value ----

std::string Value::as_text() const {
  // type() is the variant's index cast to the enum, so Type and the alternatives of data_ must
  // keep the same order, or std::get would throw here.
  switch (type()) {
    case Type::Null: return {};
    case Type::Integer: return std::to_string(std::get<std::int64_t>(data_));
    case Type::Real: return fmt::format("{}", std::get<double>(data_));
    case Type::Text: return std::get<std::string>(data_);
  }
  return {};
}

std::int64_t Value::as_int() const {
  switch (type()) {
    case Type::Null: return 0;
    case Type::Integer: return std::get<std::int64_t>(data_);
    case Type::Real: return static_cast<std::int64_t>(std::get<double>(data_));
    case Type::Text: {
      const std::string& text = std::get<std::string>(data_);
      std::string_view s = trim_blanks(text);
      std::int64_t v = 0;
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      // from_chars stops at the first character that does not fit, so the end check refuses "7.5",
      // where ".5" is left over. A number too large for 64 bits is refused through ec.
      if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        throw DatabaseError(fmt::format("'{}' is not a valid integer value", text));
      }
      return v;
    }
  }
  return 0;
}

double Value::as_double() const {
  switch (type()) {
    case Type::Null: return 0;
    case Type::Integer: return static_cast<double>(std::get<std::int64_t>(data_));
    case Type::Real: return std::get<double>(data_);
    case Type::Text: {
      const std::string& text = std::get<std::string>(data_);
      std::string_view s = trim_blanks(text);
      double v = 0;
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        throw DatabaseError(fmt::format("'{}' is not a valid floating point value", text));
      }
      return v;
    }
  }
  return 0;
}

// Unlike as_int and as_double, this does not throw on odd text: "0.0" parses to zero and is false,
// and "1x" is false because "x" is left over.
bool Value::as_bool() const {
  switch (type()) {
    case Type::Null: return false;
    case Type::Integer: return std::get<std::int64_t>(data_) != 0;
    case Type::Real: return std::get<double>(data_) != 0;
    case Type::Text: {
      std::string_view s = trim_blanks(std::get<std::string>(data_));
      if (equals_nocase(s, "true") || equals_nocase(s, "yes")) return true;
      double v = 0;
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      return !s.empty() && ec == std::errc() && end == s.data() + s.size() && v != 0;
    }
  }
  return false;
}

// ---- Row ----

Row::Row(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values)
    : names_(std::move(names)), values_(std::move(values)) {}

// Scans from the left, so when a join yields two columns of the same name the first one is found.
// The pointer refers into this row and is valid only as long as the row's values are.
const Value* Row::find(std::string_view column) const {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (equals_nocase((*names_)[i], column)) return &values_[i];
  }
  return nullptr;
}

const Value& Row::operator[](std::string_view column) const {
  const Value* v = find(column);
  if (v == nullptr) throw DatabaseError(fmt::format("no such column: {}", column));
  return *v;
}

// ---- Statement ----

Statement::Statement(Database* db, std::string sql, sqlite3_stmt* stmt)
    : db_(db), sql_(std::move(sql)), stmt_(stmt) {}

// Nulling the source's handle makes its release() do nothing; otherwise both objects would give
// the same statement back.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      sql_(std::move(other.sql_)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      names_(std::move(other.names_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The statement held so far goes back to the cache before its handle is overwritten, or it
    // would leak.
    release();
    db_ = other.db_;
    sql_ = std::move(other.sql_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    names_ = std::move(other.names_);
  }
  return *this;
}

Statement::~Statement() { release(); }

void Statement::release() {
  if (stmt_ == nullptr) return;
  // A statement left in mid-result keeps its read transaction open, so it is reset before it
  // becomes idle. Clearing the bindings keeps old values from reaching the next user of the same
  // text.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  db_->give_back(std::move(sql_), std::exchange(stmt_, nullptr));
}

void Statement::bind(int index, const Value& value) {
  int rc = SQLITE_OK;
  switch (value.type()) {
    case Value::Type::Null: rc = sqlite3_bind_null(stmt_, index); break;
    case Value::Type::Integer:
      rc = sqlite3_bind_int64(stmt_, index, std::get<std::int64_t>(value.data_));
      break;
    case Value::Type::Real: rc = sqlite3_bind_double(stmt_, index, std::get<double>(value.data_)); break;
    case Value::Type::Text: {
      const std::string& s = std::get<std::string>(value.data_);
      // SQLITE_TRANSIENT has SQLite take its own copy, so the Value may go away before the
      // statement runs. The explicit size keeps a zero byte inside the text from ending it.
      rc = sqlite3_bind_text64(stmt_, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
  }
  if (rc != SQLITE_OK) db_->fail(rc);
}

void Statement::bind_all(std::span<const Value> values) {
  // SQLite treats an unbound parameter as NULL, so a missing value would otherwise pass unnoticed;
  // the counts must match exactly.
  const int expected = sqlite3_bind_parameter_count(stmt_);
  if (static_cast<int>(values.size()) != expected) {
    throw DatabaseError(fmt::format("statement takes {} parameters, {} given: {}", expected,
                                    values.size(), sql_));
  }
  for (std::size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i) + 1, values[i]);
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Keep SQLite's message, then leave the statement reusable.
  DatabaseError error(sqlite3_errmsg(sqlite3_db_handle(stmt_)), rc);
  sqlite3_reset(stmt_);
  throw error;
}

Value Statement::column(int index) const {
  switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return sqlite3_column_int64(stmt_, index);
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, index);
    default: {
      // The text is fetched before its size because fetching may convert the value, and the size
      // must be that of the converted form. Blobs take this branch too. A null pointer comes with
      // size 0 and gives an empty string.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
      const int size = sqlite3_column_bytes(stmt_, index);
      return std::string(text ? text : "", static_cast<std::size_t>(size));
    }
  }
}

Row Statement::row() {
  const int count = sqlite3_column_count(stmt_);
  // The names are read once, for the first row, and every later row from this Statement shares
  // them through the pointer.
  if (!names_) {
    auto names = std::make_shared<std::vector<std::string>>();
    names->reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) names->emplace_back(sqlite3_column_name(stmt_, i));
    names_ = std::move(names);
  }
  std::vector<Value> values;
  values.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) values.push_back(column(i));
  return Row(names_, std::move(values));
}

void Statement::reset() { sqlite3_reset(stmt_); }

// ---- Database ----

Database::Database(const std::filesystem::path& path) : path_(path) {
  // SQLITE_OPEN_NOMUTEX leaves out the lock around the connection, which is why it must not be
  // used by two threads at once.
  const int rc = sqlite3_open_v2(path.string().c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // SQLite can hand out a connection even when opening fails, and it still has to be closed, but
    // only after its message has been copied.
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError(fmt::format("{}: {}", message, path.string()), rc);
  }
  // The destructor does not run for an object whose constructor throws, so the catch block below
  // does the same cleanup in the same order.
  try {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // WAL lets ZebBulkSender read while the console writes; NORMAL sync is
    // safe against program crashes in WAL mode and keeps intake fast.
    execute_script("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
    // A chain's million guests make indexes of tens of megabytes: a page
    // cache and a memory map of that order keep sorted reads off the disk.
    execute_script("PRAGMA cache_size = -65536; PRAGMA mmap_size = 268435456;");
    // The change journal of the state counts is a temp table written on
    // every SMS: keep it in memory, not in a temp file.
    execute_script("PRAGMA temp_store = MEMORY;");
    // The log is copied back into the file off this thread, not inside the
    // commit that fills it (common/db/wal_checkpointer.h).
    checkpointer_ = std::make_unique<WalCheckpointer>(path_);
    sqlite3_wal_hook(
        db_,
        [](void* checkpointer, sqlite3* db, const char*, int pages) {
          static_cast<WalCheckpointer*>(checkpointer)->Committed(db, pages);
          return SQLITE_OK;
        },
        checkpointer_.get());
    MigrateSchema(*this);
  } catch (...) {
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    cache_.clear();
    checkpointer_.reset();
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

Database::~Database() {
  // sqlite3_close refuses to close a connection that still has statements, so the idle ones are
  // finalized first. A leased one is not in the map and must already have been destroyed.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  // Its connection goes first, so closing the last one removes the log.
  checkpointer_.reset();
  sqlite3_close(db_);
}

void Database::fail(int rc) const {
  // Reads the connection's most recent error, so it must be called before any other SQLite call on
  // it.
  throw DatabaseError(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc), rc);
}

Statement Database::prepare(std::string_view sql) {
  std::string key(sql);
  if (auto it = cache_.find(key); it != cache_.end()) {
    sqlite3_stmt* stmt = it->second;
    // Taking the entry out makes the lease exclusive: the same text prepared again meanwhile gets
    // a statement of its own.
    cache_.erase(it);
    return Statement(this, std::move(key), stmt);
  }
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(db_, key.data(), static_cast<int>(key.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
  if (rc != SQLITE_OK) fail(rc);
  // Text made of blanks or comments alone compiles without error but yields no statement.
  if (stmt == nullptr) throw DatabaseError("empty statement");
  // tail points into key, so this check has to run before key is moved into the Statement.
  if (has_more_statements(db_, tail, key.data() + key.size())) {
    sqlite3_finalize(stmt);
    throw DatabaseError("more than one statement in: " + key);
  }
  return Statement(this, std::move(key), stmt);
}

void Database::give_back(std::string sql, sqlite3_stmt* stmt) {
  // When two leases of one text end, the first to return is kept and the second is finalized here.
  if (cache_.size() >= kMaxCachedStatements || cache_.contains(sql)) {
    sqlite3_finalize(stmt);
    return;
  }
  cache_.emplace(std::move(sql), stmt);
}

std::vector<Row> Database::query_params(std::string_view sql, std::span<const Value> params) {
  Statement stmt = prepare(sql);
  stmt.bind_all(params);
  std::vector<Row> rows;
  while (stmt.step()) rows.push_back(stmt.row());
  return rows;
}

std::optional<Row> Database::query_one_params(std::string_view sql,
                                              std::span<const Value> params) {
  Statement stmt = prepare(sql);
  stmt.bind_all(params);
  // Stopping after one row is fine: the Statement's destructor resets it, which ends the read.
  if (!stmt.step()) return std::nullopt;
  return stmt.row();
}

std::int64_t Database::execute_params(std::string_view sql, std::span<const Value> params) {
  Statement stmt = prepare(sql);
  stmt.bind_all(params);
  const std::int64_t before = sqlite3_total_changes64(db_);
  while (stmt.step()) {
  }
  // The statement's own rows: a trigger's rows are not the caller's count
  // (sqlite3_changes64 leaves them out, but keeps an earlier statement's
  // count when this one changed nothing).
  if (sqlite3_total_changes64(db_) == before) return 0;
  return sqlite3_changes64(db_);
}

void Database::execute_script(std::string_view sql) {
  char* error = nullptr;
  // The string copy supplies the terminating zero that a string_view does not promise. Execution
  // stops at the first error, and what earlier statements did is not undone here.
  const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw DatabaseError(message, rc);
  }
}

std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }

int Database::schema_version() {
  return static_cast<int>(query_one("PRAGMA user_version")->at(0).as_int());
}

// ---- Transaction ----

Transaction::Transaction(Database& db) : db_(db), nested_(!sqlite3_get_autocommit(db.handle())) {
  // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not halfway
  // through the work.
  db_.execute(nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!open_ || sqlite3_get_autocommit(db_.handle())) return;
  try {
    // ROLLBACK TO undoes the changes but leaves the savepoint in place, hence the RELEASE after
    // it. All levels share one name and SQLite picks the innermost, so transactions must end in
    // the reverse order of their opening.
    db_.execute(nested_ ? "ROLLBACK TO nested" : "ROLLBACK");
    if (nested_) db_.execute("RELEASE nested");
  } catch (const DatabaseError&) {
    // Nothing left to undo.
  }
}

void Transaction::commit() {
  open_ = false;
  if (sqlite3_get_autocommit(db_.handle())) return;  // rolled back by SQLite already
  // Releasing a savepoint only merges its changes into the enclosing transaction; they become
  // permanent when the outermost one commits.
  db_.execute(nested_ ? "RELEASE nested" : "COMMIT");
}

}  // namespace zeb
