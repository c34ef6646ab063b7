// What framing the gammu modem really puts on a serial port: a pty set to
// 7E2 beforehand is 8N1 by the time gammu's AT driver first writes to it,
// whatever data bits, parity and stop bits the modem was given.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <gammu.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

#include "common/db/testing/temp_folder.h"
#include "common/modem/gammu_modem.h"
#include "common/modem/modem_error_codes.h"
#include "common/modem/testing/test_pty.h"

namespace zeb {
namespace {

static_assert(kModemPortMissing == kModemGammuErrorBase + ERR_DEVICENOTEXIST);

TEST(GammuFramingTest, TheAtDriverOpensThePortWithEightDataBitsNoParityOneStopBit) {
  testing::TempFolder folder;
  testing::TestPty pty;
  const int slave = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  termios framing{};
  ASSERT_EQ(::tcgetattr(slave, &framing), 0);
  framing.c_cflag = (framing.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB;
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &framing), 0);

  auto modem = make_gammu_modem({.virtual_modem_root = folder.path()});
  modem->set_serial_settings({pty.slave_path(), 9600, 7, "E", "2"});
  std::thread connecting([&] { modem->connect(); });

  // gammu writes its first command only after it has set the port up. The
  // limit only turns a gammu that never writes into a failure, not a hang.
  pollfd written{.fd = pty.master(), .events = POLLIN, .revents = 0};
  const bool wrote = ::poll(&written, 1, 20'000) == 1;
  char first = 0;
  if (!wrote || ::read(pty.master(), &first, 1) != 1) {
    ::close(slave);
    ::close(pty.release_master());
    connecting.join();
    FAIL() << "gammu never wrote to the port";
  }
  termios used{};
  ASSERT_EQ(::tcgetattr(slave, &used), 0);
  EXPECT_EQ(used.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(used.c_cflag & PARENB, 0u);
  EXPECT_EQ(used.c_cflag & CSTOPB, 0u);

  // Nobody answers; the hang-up ends gammu's wait for a reply.
  ::close(slave);
  ::close(pty.release_master());
  connecting.join();
  EXPECT_FALSE(modem->is_connected());
}

}  // namespace
}  // namespace zeb
