#include "common/db/wal_checkpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "common/db/database.h"
#include "common/db/testing/temp_folder.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

constexpr int kPageSize = 4096;

class WalCheckpointerTest : public ::testing::Test {
 protected:
  // A writer that never checkpoints by itself.
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    Exec("PRAGMA page_size = 4096; PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
         "CREATE TABLE Big (Data BLOB)");
    sqlite3_wal_hook(
        writer, [](void* out, sqlite3*, const char*, int n) { return *static_cast<int*>(out) = n, SQLITE_OK; },
        &logged);
  }
  void TearDown() override { sqlite3_close(writer); }

  // One commit of about pages pages; logged is then the log's size.
  void Write(int pages) {
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(pages) +
         ") INSERT INTO Big SELECT zeroblob(4000) FROM n");
  }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  }

  testing::TempFolder folder;
  fs::path file = folder / "zeb.db";
  sqlite3* writer = nullptr;
  int logged = 0;
};

TEST_F(WalCheckpointerTest, ALogPastThresholdIsCopiedIntoTheFileByItsThread) {
  Write(WalCheckpointer::kPages + 100);
  ASSERT_GE(logged, WalCheckpointer::kPages);
  ASSERT_LT(fs::file_size(file), 100u * kPageSize);  // the pages are in the log only

  WalCheckpointer checkpointer(file);
  checkpointer.Committed(writer, logged);
  checkpointer.Stop();  // carries out the request first

  EXPECT_EQ(checkpointer.checkpoints(), 1);
  EXPECT_GE(fs::file_size(file), static_cast<std::uintmax_t>(WalCheckpointer::kPages) * kPageSize);
}

TEST_F(WalCheckpointerTest, ASmallLogStartsNoThreadAndIsLeftInTheLog) {
  Write(50);
  WalCheckpointer checkpointer(file);
  checkpointer.Committed(writer, logged);
  checkpointer.Stop();
  EXPECT_EQ(checkpointer.checkpoints(), 0);
  EXPECT_LT(fs::file_size(file), 50u * kPageSize);
}

// Past the catch-up size the writer copies the rest itself, so its next
// transaction starts the log from its beginning again.
TEST_F(WalCheckpointerTest, ALongLogIsCaughtUpByTheWriterAndStartsAfresh) {
  Write(WalCheckpointer::kCatchUpPages + 100);
  ASSERT_GE(logged, WalCheckpointer::kCatchUpPages);
  WalCheckpointer checkpointer(file);
  checkpointer.Committed(writer, logged);
  EXPECT_GE(fs::file_size(file), static_cast<std::uintmax_t>(WalCheckpointer::kCatchUpPages) * kPageSize);

  Write(1);
  EXPECT_LT(logged, 10);
  checkpointer.Stop();
  EXPECT_EQ(checkpointer.checkpoints(), 0);  // no thread was needed
}

TEST_F(WalCheckpointerTest, RequestsAfterStopAreIgnored) {
  Write(WalCheckpointer::kPages + 100);
  WalCheckpointer checkpointer(file);
  checkpointer.Stop();
  checkpointer.Committed(writer, logged);
  checkpointer.Stop();
  EXPECT_EQ(checkpointer.checkpoints(), 0);
  EXPECT_LT(fs::file_size(file), 100u * kPageSize);
}

// The database's own checkpointer closes before the connection does, so
// the last connection to close still removes the log.
TEST(DatabaseCheckpointTest, ClosingAfterALargeCommitLeavesNoLog) {
  testing::TempFolder folder;
  const fs::path file = folder / "zeb.db";
  {
    Database db(file);
    Transaction big(db);
    for (int i = 0; i < 2 * WalCheckpointer::kPages; ++i)
      db.execute("INSERT INTO Messages (Msg, State) VALUES (?, 'Auth')", std::string(3000, 'x'));
    big.commit();
    for (int i = 0; i < 20; ++i) db.execute("INSERT INTO Messages (Msg, State) VALUES ('after', 'Auth')");
  }
  EXPECT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
  EXPECT_EQ(Database(file).query_one("SELECT COUNT(*) FROM Messages")->at(0).as_int(), 2 * WalCheckpointer::kPages + 20);
}

}  // namespace
}  // namespace zeb
