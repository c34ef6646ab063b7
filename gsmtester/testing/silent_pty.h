// A serial device that answers nothing: a pty whose other end stays open and
// silent, as a port with no modem behind it (or a dead one).
#pragma once

#include <pty.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace zeb::testing {

class SilentPty {
 public:
  SilentPty() {
    char name[128] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    path_ = name;
  }
  ~SilentPty() {
    ::close(slave_);
    ::close(master_);
  }
  SilentPty(const SilentPty&) = delete;
  SilentPty& operator=(const SilentPty&) = delete;

  const std::string& path() const { return path_; }

 private:
  int master_ = -1, slave_ = -1;
  std::string path_;
};

}  // namespace zeb::testing
