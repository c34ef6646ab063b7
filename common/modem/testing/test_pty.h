// A real pseudo-terminal for tests of serial port handling: the master end
// stays with the test, the slave's path (/dev/pts/N) is the "port". Closed
// when the object goes. Test code only.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace zeb::testing {

class TestPty {
 public:
  TestPty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal available");
    }
    slave_path_ = ::ptsname(master_);
  }
  ~TestPty() {
    if (master_ >= 0) ::close(master_);
  }
  TestPty(const TestPty&) = delete;
  TestPty& operator=(const TestPty&) = delete;

  int master() const { return master_; }
  // Hands the master over to the caller, who closes it (a hang-up for the
  // slave's user).
  int release_master() {
    const int fd = master_;
    master_ = -1;
    return fd;
  }
  const std::string& slave_path() const { return slave_path_; }

 private:
  int master_ = -1;
  std::string slave_path_;
};

}  // namespace zeb::testing
