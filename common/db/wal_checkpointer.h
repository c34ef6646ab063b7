// Copies a database's write-ahead log back into the file on a thread of its
// own, so the connection that writes never pays for it. SQLite's automatic
// checkpoint runs inside the commit that crosses its threshold: on the
// console's loop thread, every few hundred SMS, a copy of a thousand pages
// and an fsync, which cost intake over a third of its time in a burst.
//
// The writing connection's commit hook calls Committed() with the log's
// size; at kPages and every kRequestStep after, the thread wakes and runs a
// passive checkpoint on its own connection. A passive checkpoint takes no
// lock the writer waits for: it copies what no reader still needs. But the
// writer starts the log afresh only when, as its next transaction begins,
// every frame has been copied, and while a burst goes on the thread is
// always a commit or two behind. So from kCatchUpPages on, the writer's
// commit copies the last frames itself (the thread has copied the rest) and
// the log starts afresh: it stays within a few times kPages. A checkpoint
// that fails (a full disk, a busy file) is simply tried again at a later
// commit; the commits themselves never depend on it.
//
// The thread starts at the first request, so a connection that never
// writes much costs no thread. Stop() (and the destructor) carries out a
// request already made and closes the thread's connection.
//
// Thread-safe: Committed() runs on the writer's thread, the checkpoints on
// the checkpointer's own.
#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace zeb {

class WalCheckpointer {
 public:
  // SQLite's own default threshold for its automatic checkpoint.
  static constexpr int kPages = 1000;
  static constexpr int kCatchUpPages = 4 * kPages;
  // The thread is woken again once the log has grown by this much.
  static constexpr int kRequestStep = kPages / 4;

  explicit WalCheckpointer(std::filesystem::path database);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // writer's commit left pages frames in the log. REQUIRES: writer is the
  // connection whose commit hook calls this, on its own thread.
  void Committed(sqlite3* writer, int pages);
  // Carries out a request already made and ends the thread.
  void Stop();

  // Checkpoints run so far (for tests).
  int checkpoints() const;

 private:
  void Request();
  void Run();

  const std::filesystem::path database_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  int requested_at_ = 0;  // the log's size at the last request; writer's thread only
  bool requested_ = false;
  bool stopping_ = false;
  int checkpoints_ = 0;
  std::thread thread_;
};

}  // namespace zeb
