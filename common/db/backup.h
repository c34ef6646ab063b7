// Online backup of the open database with SQLite's backup API: a consistent
// copy even while the file is in WAL mode and in use (a plain file copy can
// miss pages still in the WAL). The copy is one self-contained file (rollback
// journal mode) written under a temporary name and renamed into place, so an
// interrupted backup never leaves a half-written file at dest_path. The copy
// takes its place only after it has been opened afresh and every page of it
// checked (PRAGMA quick_check).
#pragma once

#include <filesystem>

namespace zeb {

class Database;

// Replaces dest_path with a verified copy of db. Throws DatabaseError on
// failure (copy stopped, damaged or not written), leaving dest_path as it was.
// REQUIRES: called on the thread that owns db; dest_path's folder exists.
void BackupDatabase(Database& db, const std::filesystem::path& dest_path);

}  // namespace zeb
