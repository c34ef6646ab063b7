#include "common/db/backup.h"

#include <sqlite3.h>

#include <system_error>

#include <fmt/format.h>

#include "common/db/database.h"

namespace zeb {
namespace {

// Closes the destination connection on every path out.
struct Destination {
  sqlite3* db = nullptr;
  ~Destination() { sqlite3_close(db); }
};

// Opens the finished copy afresh, as a restore would, and checks every page
// of it: a copy that cannot be read back is no backup.
void CheckCopy(const std::filesystem::path& copy) {
  Destination check;
  int rc = sqlite3_open_v2(copy.string().c_str(), &check.db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) throw DatabaseError(fmt::format("cannot open the copy {}: {}", copy.string(), sqlite3_errstr(rc)), rc);
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(check.db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  } else {
    verdict = sqlite3_errmsg(check.db);
  }
  sqlite3_finalize(statement);
  if (verdict != "ok") throw DatabaseError(fmt::format("the copy {} is damaged: {}", copy.string(), verdict), SQLITE_CORRUPT);
}

}  // namespace

void BackupDatabase(Database& db, const std::filesystem::path& dest_path) {
  std::filesystem::path temp = dest_path;
  temp += ".part";
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);

  try {
    Destination dest;
    int rc = sqlite3_open_v2(temp.string().c_str(), &dest.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      throw DatabaseError(
          fmt::format("{}: {}", dest.db ? sqlite3_errmsg(dest.db) : sqlite3_errstr(rc),
                      temp.string()),
          rc);
    }
    sqlite3_backup* backup = sqlite3_backup_init(dest.db, "main", db.handle(), "main");
    if (backup == nullptr) throw DatabaseError(sqlite3_errmsg(dest.db), sqlite3_errcode(dest.db));
    // One step copies every page under one read snapshot of the source. A
    // step that stopped early (busy, locked) is no error to finish, so its
    // own result decides.
    const int step = sqlite3_backup_step(backup, -1);
    rc = sqlite3_backup_finish(backup);
    if (rc != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(dest.db), rc);
    if (step != SQLITE_DONE) throw DatabaseError(fmt::format("backup stopped: {}", sqlite3_errstr(step)), step);
    // The copy inherits WAL mode from the source header; make it one
    // self-contained file.
    char* error = nullptr;
    rc = sqlite3_exec(dest.db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
      std::string message = error ? error : sqlite3_errstr(rc);
      sqlite3_free(error);
      throw DatabaseError(message, rc);
    }
    sqlite3_close(dest.db);
    dest.db = nullptr;
    CheckCopy(temp);
  } catch (...) {
    std::filesystem::remove(temp, ignored);
    throw;
  }

  // A stale journal beside an older copy must not be applied to the new one.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path side = dest_path;
    side += suffix;
    std::filesystem::remove(side, ignored);
  }
  std::error_code ec;
  std::filesystem::rename(temp, dest_path, ec);
  if (ec) {
    std::filesystem::remove(temp, ignored);
    throw DatabaseError(fmt::format("cannot write backup {}: {}", dest_path.string(), ec.message()));
  }
}

}  // namespace zeb
