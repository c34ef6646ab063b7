// An exclusive lock on one modem port, held while a program drives it, so
// the console's workers and the small tools never talk to one device at the
// same time. The lock is flock(2) on the device itself (for the port
// "virtual", on its folder): every name of one device (ttyUSB0, a by-id name,
// a udev symlink) is one lock, and the kernel drops it when the holder ends,
// even by a crash. Advisory: it keeps out only programs that take it too.
// gammu itself takes the lock on a serial device for as long as it has the
// port open; for a device, acquire() therefore only checks that nobody holds
// it and leaves the holding to gammu (held() stays false).
//
// One holder per object; not thread-safe.
#pragma once

#include <string>

namespace zeb {

class PortLock {
 public:
  PortLock() = default;
  ~PortLock() { release(); }
  PortLock(const PortLock&) = delete;
  PortLock& operator=(const PortLock&) = delete;

  // Takes the lock on path without waiting. False when another holder has
  // it (in this process or another) or the path cannot be opened; busy()
  // then says which.
  bool acquire(const std::string& path);
  // Harmless when not held.
  void release();
  bool held() const { return fd_ >= 0; }
  // True when the last acquire failed because another holder has the lock.
  bool busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

}  // namespace zeb
