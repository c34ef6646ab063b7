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
    // One step copies every page under one read snapshot of the source.
    sqlite3_backup_step(backup, -1);
    rc = sqlite3_backup_finish(backup);
    if (rc != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(dest.db), rc);
    // The copy inherits WAL mode from the source header; make it one
    // self-contained file.
    char* error = nullptr;
    rc = sqlite3_exec(dest.db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
      std::string message = error ? error : sqlite3_errstr(rc);
      sqlite3_free(error);
      throw DatabaseError(message, rc);
    }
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
