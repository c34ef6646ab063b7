#include "common/db/wal_checkpointer.h"

namespace zeb {

namespace {

// nullptr when it cannot be opened now: tried again at the next request.
sqlite3* Open(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, "PRAGMA journal_mode", nullptr, nullptr, nullptr) == SQLITE_OK)
    return db;
  sqlite3_close(db);
  return nullptr;
}

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path database) : database_(std::move(database)) {}

WalCheckpointer::~WalCheckpointer() { Stop(); }

void WalCheckpointer::Committed(sqlite3* writer, int pages) {
  if (pages < requested_at_) requested_at_ = 0;  // the log started afresh
  if (pages >= kCatchUpPages) {
    // Busy while the thread copies: the next commit tries again.
    sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  } else if (pages >= kPages && pages >= requested_at_ + kRequestStep) {
    // Not at every commit: each checkpoint ends with an fsync.
    requested_at_ = pages;
    Request();
  }
}

void WalCheckpointer::Request() {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  requested_ = true;
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { Run(); });
  } else {
    wake_.notify_one();
  }
}

void WalCheckpointer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

int WalCheckpointer::checkpoints() const {
  std::lock_guard lock(mutex_);
  return checkpoints_;
}

void WalCheckpointer::Run() {
  sqlite3* db = nullptr;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    // A request made before Stop() is still carried out.
    if (!requested_) break;
    requested_ = false;
    lock.unlock();
    if (db == nullptr) db = Open(database_);
    // A connection knows the file is in WAL mode only once it has read it;
    // before that a checkpoint is a no-op that reports -1 frames.
    int logged = -1;
    const bool done = db != nullptr &&
                      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, nullptr) == SQLITE_OK &&
                      logged >= 0;
    lock.lock();
    if (done) ++checkpoints_;
  }
  lock.unlock();
  sqlite3_close(db);
}

}  // namespace zeb
