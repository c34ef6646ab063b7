/*
 * Finds out whether a device answers on a serial port at one speed. ProbePort locks the port,
 * opens it, sets the line up through Configure, writes the command and then collects input until
 * "OK" turns up or the deadline passes. Failures up to the write give InUse or CannotOpen; after
 * it the result is Answered or Silent.
 */
#include "gsmtester/engine/port_probe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <utility>

#include "common/modem/port_lock.h"

namespace zeb {
namespace {

// The highest standard speed not above baud_rate, as gammu picks it.
speed_t SpeedFor(int baud_rate) {
  // Must stay in ascending order, because the loop below keeps the last rate that fits.
  constexpr std::array<std::pair<int, speed_t>, 9> kSpeeds = {{{1200, B1200},
                                                              {2400, B2400},
                                                              {4800, B4800},
                                                              {9600, B9600},
                                                              {19200, B19200},
                                                              {38400, B38400},
                                                              {57600, B57600},
                                                              {115200, B115200},
                                                              {230400, B230400}}};
  // Also the answer for rates under 1200. Rates missing from the table fall to the next lower one:
  // 56000 gives B38400, 28800 gives B19200 and 14400 gives B9600.
  speed_t speed = B1200;
  for (const auto& [rate, value] : kSpeeds) {
    if (rate <= baud_rate) speed = value;
  }
  return speed;
}

// Owns the descriptor and must not be copied, or both copies would close the same number.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// 8N1, raw, no modem control lines to wait for.
bool Configure(int fd, int baud_rate) {
  termios tty{};
  // Fails on anything that is not a terminal, so a plain file ends as CannotOpen.
  if (::tcgetattr(fd, &tty) != 0) return false;
  ::cfmakeraw(&tty);
  tty.c_cflag |= CLOCAL | CREAD;
  ::cfsetispeed(&tty, SpeedFor(baud_rate));
  ::cfsetospeed(&tty, SpeedFor(baud_rate));
  // The flush comes after the new settings, so an "OK" left over from earlier traffic is not taken
  // for this answer.
  if (::tcsetattr(fd, TCSANOW, &tty) != 0) return false;
  ::tcflush(fd, TCIOFLUSH);
  return true;
}

}  // namespace

ProbeResult ProbePort(const std::string& device, int baud_rate, std::chrono::milliseconds answer_timeout) {
  const std::string path = device.starts_with('/') ? device : "/dev/" + device;
  // Declared before the descriptor so that it is destroyed after it: the port is closed before the
  // lock object goes.
  PortLock lock;
  if (!lock.acquire(path)) {
    if (lock.busy()) return {ProbeResult::Outcome::InUse, {}};
    return {ProbeResult::Outcome::CannotOpen, std::strerror(errno)};
  }
  // O_NONBLOCK keeps open from waiting for a carrier, as CLOCAL is not set yet, and O_NOCTTY keeps
  // the port from becoming the controlling terminal.
  Descriptor port{::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
  if (port.fd < 0) return {ProbeResult::Outcome::CannotOpen, std::strerror(errno)};
  if (!Configure(port.fd, baud_rate)) return {ProbeResult::Outcome::CannotOpen, std::strerror(errno)};
  constexpr std::string_view kCommand = "AT\r";
  if (::write(port.fd, kCommand.data(), kCommand.size()) != static_cast<ssize_t>(kCommand.size())) {
    return {ProbeResult::Outcome::CannotOpen, std::strerror(errno)};
  }

  std::string answer;
  // One deadline covers the whole wait, so a device that keeps sending other bytes cannot extend
  // it.
  const auto deadline = std::chrono::steady_clock::now() + answer_timeout;
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {ProbeResult::Outcome::Silent, {}};
    pollfd wait{port.fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return {ProbeResult::Outcome::Silent, {}};
    char buffer[256];
    const ssize_t n = ::read(port.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // A hung-up line (no device behind a pty) answers nothing.
    if (n <= 0) return {ProbeResult::Outcome::Silent, {}};
    answer.append(buffer, static_cast<std::size_t>(n));
    // Input is searched as a whole because "O" and "K" may arrive in separate reads; an echoed
    // "AT" alone does not match.
    if (answer.find("OK") != std::string::npos) return {ProbeResult::Outcome::Answered, {}};
  }
}

}  // namespace zeb
