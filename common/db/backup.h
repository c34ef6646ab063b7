// Online backup of the open database with SQLite's backup API: a consistent
// copy even while the file is in WAL mode and in use (a plain file copy can
// miss pages still in the WAL). The copy is one self-contained file (rollback
// journal mode) written under a temporary name and renamed into place, so an
// interrupted backup never leaves a half-written file at dest_path.
#pragma once

#include <filesystem>

namespace zeb {

class Database;

// Replaces dest_path with a copy of db. Throws DatabaseError on failure.
// REQUIRES: called on the thread that owns db; dest_path's folder exists.
void BackupDatabase(Database& db, const std::filesystem::path& dest_path);

}  // namespace zeb
