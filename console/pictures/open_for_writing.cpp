/*
 * Walks the numeric entries of /proc, resolves each descriptor's link and keeps targets under the
 * folder whose fdinfo flags permit writing. The link is compared first, so fdinfo is read only for
 * files inside the folder. Processes and descriptors that cannot be read are skipped, so the
 * result is a snapshot of what was visible.
 */
#include "console/pictures/open_for_writing.h"

#include <fcntl.h>

#include <cctype>
#include <fstream>
#include <string>
#include <system_error>

namespace zeb {
namespace fs = std::filesystem;
namespace {

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The "flags:" line of /proc/PID/fdinfo/FD, in octal.
bool OpenedForWriting(const fs::path& fdinfo) {
  std::ifstream in(fdinfo);
  std::string key;
  while (in >> key) {
    if (key == "flags:") {
      std::string octal;
      in >> octal;
      const long flags = std::strtol(octal.c_str(), nullptr, 8);
      // The access mode is a field, not separate bits: octal 0100002 masked with O_ACCMODE leaves
      // 2, O_RDWR, so it counts as writing.
      return (flags & O_ACCMODE) != O_RDONLY;
    }
  }
  return false;
}

}  // namespace

std::set<fs::path> FilesOpenForWriting(const fs::path& folder) {
  std::set<fs::path> open;
  std::error_code error;
  const fs::path root = fs::weakly_canonical(folder, error);
  if (error) return open;
  // The trailing slash keeps a sibling such as /a/drop2 from matching /a/drop.
  const std::string prefix = root.string() + "/";
  for (fs::directory_iterator proc("/proc", error), end; !error && proc != end; proc.increment(error)) {
    const std::string pid = proc->path().filename().string();
    if (!AllDigits(pid)) continue;
    // Separate from error, so an unreadable process ends only the inner loop.
    std::error_code unreadable;  // another user's process, or one that has just ended
    for (fs::directory_iterator fd(proc->path() / "fd", unreadable); !unreadable && fd != end;
         fd.increment(unreadable)) {
      std::error_code gone;
      const fs::path target = fs::read_symlink(fd->path(), gone);
      if (gone || !target.string().starts_with(prefix)) continue;
      if (OpenedForWriting(proc->path() / "fdinfo" / fd->path().filename())) open.insert(target);
    }
  }
  return open;
}

}  // namespace zeb
