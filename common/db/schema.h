// The tables of the suite's database and the steps that bring a file to the
// current schema version (PRAGMA user_version). Database's constructor runs
// MigrateSchema; nothing else needs to.
//
// Conventions every caller relies on:
// - auto-increment keys (INTEGER PRIMARY KEY AUTOINCREMENT): `ID`, or `id` in
//   Messages and Votes;
// - Yes/No fields are integers 0/1 (CHECK enforced), 0 by default; bind
//   C++ bools, never the text "True";
// - text columns are COLLATE NOCASE, so "=", ORDER BY and the indexes compare
//   without regard to (ASCII) case; LIKE is case-insensitive in SQLite anyway;
// - date/time fields hold local time as "YYYY-MM-DD HH:MM:SS.mmm"
//   (common/db/db_time.h), so text order is time order;
// - the one-row tables Setup, ChatSetup and VoteSetup get their row when the
//   file is created.
//
// To change the schema, append a step to the list in schema.cpp; never edit a
// step that has shipped.
#pragma once

namespace zeb {

class Database;

// The version a fully migrated file carries.
int CurrentSchemaVersion();

// Applies every step after the file's user_version, each in its own
// transaction. Throws DatabaseError when the file is newer than this program.
// REQUIRES: called on the thread that owns db.
void MigrateSchema(Database& db);

}  // namespace zeb
