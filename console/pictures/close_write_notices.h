// Which files under a folder tree their writers have closed since the last
// look, from inotify's close-after-write and moved-in events. Read without
// blocking when asked (at each tick of the folder watch), so it needs no
// thread and no place in the event loop. A file written again after its
// close loses the mark. Without inotify (or past its watch limit) nothing
// is marked and the watch falls back on sizes and times.
//
// REQUIRES: one thread (the loop's).
#pragma once

#include <filesystem>
#include <map>
#include <set>

namespace zeb {

class CloseWriteNotices {
 public:
  CloseWriteNotices();
  ~CloseWriteNotices();
  CloseWriteNotices(const CloseWriteNotices&) = delete;
  CloseWriteNotices& operator=(const CloseWriteNotices&) = delete;

  // Watches folder (not its subfolders: the watch adds each as it finds it).
  void Watch(const std::filesystem::path& folder);
  // Takes the events that arrived since the last call.
  void Drain();
  // Closed after its last write, per the events drained so far.
  bool Closed(const std::filesystem::path& file) const { return closed_.count(file) > 0; }
  // The file has gone from the folder: its mark goes too.
  void Forget(const std::filesystem::path& file) { closed_.erase(file); }

 private:
  int fd_ = -1;
  std::map<int, std::filesystem::path> folders_;  // watch descriptor -> folder
  std::set<std::filesystem::path> watched_;
  std::set<std::filesystem::path> closed_;
};

}  // namespace zeb
