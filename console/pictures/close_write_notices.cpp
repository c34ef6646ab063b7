/*
 * Turns inotify events into a set of files whose last write has been closed. Watch ties a watch
 * descriptor to its folder, and Drain uses that tie to rebuild the full path from the bare name in
 * an event. If inotify cannot be started, both return at once and no file is marked.
 */
#include "console/pictures/close_write_notices.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace zeb {

CloseWriteNotices::CloseWriteNotices() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

CloseWriteNotices::~CloseWriteNotices() {
  if (fd_ >= 0) close(fd_);
}

void CloseWriteNotices::Watch(const std::filesystem::path& folder) {
  if (fd_ < 0 || watched_.count(folder)) return;
  const int wd = inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_MODIFY | IN_DELETE_SELF);
  if (wd < 0) return;
  folders_[wd] = folder;
  watched_.insert(folder);
}

void CloseWriteNotices::Drain() {
  if (fd_ < 0) return;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) return;  // EAGAIN: nothing more for now
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Records vary in length: len bytes of padded name follow the fixed part. Advancing here
      // keeps the continue statements below from looping on one record.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const auto folder = folders_.find(event->wd);
      if (folder == folders_.end()) continue;
      // Forgetting the folder in both containers lets a later Watch add it again if it is
      // recreated. The IN_IGNORED that follows a deletion then finds no entry and is skipped.
      if (event->mask & (IN_DELETE_SELF | IN_IGNORED)) {
        watched_.erase(folder->second);
        folders_.erase(folder);
        continue;
      }
      if (event->len == 0 || (event->mask & IN_ISDIR)) continue;
      const std::filesystem::path file = folder->second / event->name;
      if (event->mask & IN_MODIFY) closed_.erase(file);
      if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) closed_.insert(file);
    }
  }
}

}  // namespace zeb
