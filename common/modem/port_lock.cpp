#include "common/modem/port_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeb {

bool PortLock::acquire(const std::string& path) {
  release();
  busy_ = false;
  // Non-blocking and without becoming the controlling terminal: opening a
  // modem must not wait for its carrier.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    busy_ = errno == EWOULDBLOCK;
    ::close(fd);
    return false;
  }
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISCHR(status.st_mode)) {
    // gammu takes this same lock on a device as it opens it, so holding it
    // here would lock gammu out: only look whether another holder has it.
    ::close(fd);
    return true;
  }
  fd_ = fd;
  return true;
}

void PortLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}

}  // namespace zeb
