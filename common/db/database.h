// The suite's SQLite database ("Data/zeb.db" of the data home): one
// connection per program, opened once, with the schema created or migrated on
// open (common/db/schema.h). The file is in WAL mode so ZebBulkSender can read
// while the console writes; the log is copied back into the file on a thread
// of its own (common/db/wal_checkpointer.h).
//
// Every statement that carries a value from outside binds it as a parameter
// ("?"): never build a value into SQL text. Prepared statements are cached by
// their SQL text, so running the same text again costs no re-prepare.
//
// Not thread-safe: a Database and its Statements belong to the thread that
// opened it (in the console, the event-loop thread). Errors throw
// DatabaseError carrying SQLite's message.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "common/db/wal_checkpointer.h"

namespace zeb {

class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const std::string& message, int code = SQLITE_ERROR)
      : std::runtime_error(message), code_(code) {}
  // SQLite's (extended) result code, SQLITE_ERROR for the wrapper's own errors.
  int code() const { return code_; }

 private:
  int code_;
};

// One column value or one parameter: null, integer, real or text. Booleans
// are integers 0/1. Converts implicitly from the usual C++ types so that
// query(sql, number, "text", true, std::nullopt) reads naturally.
class Value {
 public:
  enum class Type { Null, Integer, Real, Text };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(std::nullopt_t) {}
  template <typename T>
    requires std::is_integral_v<T>
  Value(T v) : data_(static_cast<std::int64_t>(v)) {}
  template <typename T>
    requires std::is_floating_point_v<T>
  Value(T v) : data_(static_cast<double>(v)) {}
  Value(const char* text) : data_(std::string(text)) {}
  Value(std::string_view text) : data_(std::string(text)) {}
  Value(std::string text) : data_(std::move(text)) {}
  template <typename T>
  Value(const std::optional<T>& v) {
    if (v) *this = Value(*v);
  }

  Type type() const { return static_cast<Type>(data_.index()); }
  bool is_null() const { return type() == Type::Null; }

  // Null gives "", numbers their decimal writing.
  std::string as_text() const;
  // Null gives 0; text must be a whole number (surrounding blanks allowed),
  // otherwise DatabaseError; a real is truncated.
  std::int64_t as_int() const;
  double as_double() const;
  // Null gives false; numbers are true when not 0; text "true"/"yes" (any
  // case) or a non-zero number is true, anything else false.
  bool as_bool() const;

  bool operator==(const Value&) const = default;

 private:
  friend class Statement;
  std::variant<std::monostate, std::int64_t, double, std::string> data_;
};

// One result row. Columns are found by name without regard to case, as the
// console's data sets did.
class Row {
 public:
  Row(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values);

  // Throws DatabaseError when the row has no such column.
  const Value& operator[](std::string_view column) const;
  // nullptr when the row has no such column.
  const Value* find(std::string_view column) const;

  std::size_t size() const { return values_.size(); }
  const Value& at(std::size_t index) const { return values_.at(index); }
  const std::string& name(std::size_t index) const { return names_->at(index); }

 private:
  std::shared_ptr<const std::vector<std::string>> names_;
  std::vector<Value> values_;
};

class Database;

// A prepared statement leased from the Database's cache; it goes back to the
// cache (reset, bindings cleared) when destroyed. Use it to walk a large
// result without copying it; query()/execute() cover everything else.
// REQUIRES: the Database outlives the Statement.
class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // index is 1-based, as in SQLite.
  void bind(int index, const Value& value);
  // Binds values to parameters 1..n. Throws when n differs from the number of
  // parameters the statement has.
  void bind_all(std::span<const Value> values);
  // Runs to the next row: true when a row is ready, false when done.
  bool step();
  // REQUIRES: the last step() returned true.
  Row row();
  Value column(int index) const;
  // Ready to run again with the same bindings.
  void reset();

  const std::string& sql() const { return sql_; }

 private:
  friend class Database;
  Statement(Database* db, std::string sql, sqlite3_stmt* stmt);
  void release();

  Database* db_;
  std::string sql_;
  sqlite3_stmt* stmt_;
  std::shared_ptr<const std::vector<std::string>> names_;
};

class Database {
 public:
  // Opens path, creating the file when missing; sets WAL mode, a busy
  // timeout, and creates or migrates the schema to the current version.
  // Throws DatabaseError (e.g. the folder does not exist, or the file was
  // written by a newer schema version).
  explicit Database(const std::filesystem::path& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // How long a statement waits for a lock held by another connection.
  static constexpr int kBusyTimeoutMs = 5000;

  // One statement per call; SQL text with several statements is refused.
  Statement prepare(std::string_view sql);

  // Runs sql with params bound to "?" 1..n and returns every row.
  template <typename... Args>
  std::vector<Row> query(std::string_view sql, const Args&... args) {
    const std::array<Value, sizeof...(Args)> params{Value(args)...};
    return query_params(sql, params);
  }
  // The first row, or nullopt when there is none.
  template <typename... Args>
  std::optional<Row> query_one(std::string_view sql, const Args&... args) {
    const std::array<Value, sizeof...(Args)> params{Value(args)...};
    return query_one_params(sql, params);
  }
  // Runs a statement; returns the number of rows it inserted, changed or
  // deleted (not counting what triggers did).
  template <typename... Args>
  std::int64_t execute(std::string_view sql, const Args&... args) {
    const std::array<Value, sizeof...(Args)> params{Value(args)...};
    return execute_params(sql, params);
  }

  // The same with parameters gathered at run time (statements built from
  // optional conditions).
  std::vector<Row> query_params(std::string_view sql, std::span<const Value> params);
  std::optional<Row> query_one_params(std::string_view sql, std::span<const Value> params);
  std::int64_t execute_params(std::string_view sql, std::span<const Value> params);

  // Runs fixed SQL text that may hold several statements (schema steps).
  // REQUIRES: sql carries no value from outside.
  void execute_script(std::string_view sql);

  // rowid of the last successful INSERT on this connection.
  std::int64_t last_insert_id() const;

  // PRAGMA user_version: the schema version of the open file.
  int schema_version();

  const std::filesystem::path& path() const { return path_; }
  // For SQLite APIs the wrapper does not cover (backup).
  sqlite3* handle() const { return db_; }

 private:
  friend class Statement;
  void give_back(std::string sql, sqlite3_stmt* stmt);
  [[noreturn]] void fail(int rc) const;

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  // Idle prepared statements by SQL text; a leased one is out of the map.
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
};

// BEGIN IMMEDIATE ... COMMIT; rolls back when destroyed uncommitted. For bulk
// work such as an import, and one SMS's writes at intake. Opened inside
// another transaction it is a savepoint of it, so callees may open their own.
// When SQLite rolled the whole transaction back after an error (a full disk),
// commit() has nothing left to commit and returns quietly: the statement that
// failed has already thrown.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();

 private:
  Database& db_;
  bool nested_ = false;
  bool open_ = true;
};

}  // namespace zeb
