/*
 * Runs BackupDatabase on real files in a temporary folder: with rows still in the write-ahead log,
 * with a destination that cannot be opened, and with a source whose pages are damaged. Besides the
 * result or the exception, the tests look at which files are left on disk.
 */
#include "common/db/backup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/db/database.h"
#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"

namespace zeb {
namespace {

TEST(BackupTest, CopiesCommittedRowsStillInTheWal) {
  testing::TempFolder folder;
  Database db(folder / "zeb.db");
  db.execute_script("PRAGMA wal_autocheckpoint = 0");  // keep every change in the WAL
  for (int i = 0; i < 50; ++i) db.execute("INSERT INTO Numbers (UserNumber) VALUES (?)", i);
  // A log that is not empty shows that the main file alone does not hold every row yet.
  ASSERT_GT(std::filesystem::file_size(folder / "zeb.db-wal"), 0u);

  const auto dest = folder / "backup.db";
  BackupDatabase(db, dest);
  // Makes the two copies differ: 50 rows in the first, 51 in the second.
  db.execute("INSERT INTO Numbers (UserNumber) VALUES ('after')");
  BackupDatabase(db, dest);  // replaces the first copy

  // Has to come before the copy is opened below, because Database puts it into WAL mode and so
  // creates a log beside it.
  EXPECT_FALSE(std::filesystem::exists(folder / "backup.db-wal"));
  EXPECT_FALSE(std::filesystem::exists(folder / "backup.db.part"));
  Database copy(dest);
  EXPECT_EQ(copy.query("SELECT * FROM Numbers").size(), 51u);
  EXPECT_EQ(copy.schema_version(), db.schema_version());
}

TEST(BackupTest, FailureLeavesNoFile) {
  testing::TempFolder folder;
  Database db(folder / "zeb.db");
  const auto dest = folder / "no-such-folder" / "backup.db";
  EXPECT_THROW(BackupDatabase(db, dest), DatabaseError);
  EXPECT_FALSE(std::filesystem::exists(dest));
}

// A damaged database copies page by page without complaint; the check of
// the copy is what refuses it.
TEST(BackupTest, DamagedCopyIsRefusedAndTakesNoPlace) {
  testing::TempFolder folder;
  const auto source = folder / "zeb.db";
  {
    // Closing the only connection at the end of this block moves the log into the main file, which
    // is then overwritten directly.
    Database db(source);
    for (int i = 0; i < 2000; ++i) db.execute("INSERT INTO Numbers (UserNumber) VALUES (?)", "number " + std::to_string(i));
  }
  {
    // Garbage over the b-tree header of the last page.
    std::fstream file(source, std::ios::in | std::ios::out | std::ios::binary);
    const auto size = std::filesystem::file_size(source);
    file.seekp(static_cast<std::streamoff>(size - 4096));
    file.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
  }
  Database db(source);
  const auto dest = folder / "backup.db";
  ReplaceFileAtomically(dest, "the copy of last month");
  EXPECT_THROW(BackupDatabase(db, dest), DatabaseError);
  EXPECT_EQ(ReadFileIfExists(dest), "the copy of last month");
  EXPECT_FALSE(std::filesystem::exists(folder / "backup.db.part"));
}

}  // namespace
}  // namespace zeb
