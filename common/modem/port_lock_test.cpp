// The port lock on a real pty and on the virtual modem through gammu.
#include "common/modem/port_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "common/modem/gammu_modem.h"
#include "common/modem/modem_error_codes.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Plays gammu's part with a plain open and flock on a pty, since acquire only looks at a device
// and keeps no lock on it. The symlink and the pty's own name reach one device, so a lock taken
// through either is seen through the other.
TEST(PortLockTest, ADeviceHeldByAnotherProgramIsBusyWhateverNameItIsOpenedBy) {
  int master = -1, slave = -1;
  char name[128] = {};
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  const fs::path link = fs::temp_directory_path() / ("zeb-gsmmodem-" + std::to_string(::getpid()));
  fs::remove(link);
  fs::create_symlink(name, link);

  // A device's holder is gammu, which flocks the port it opens.
  PortLock look;
  EXPECT_TRUE(look.acquire(link.string()));
  EXPECT_FALSE(look.held()) << "holding it would lock gammu out";
  // flock belongs to the open file description, so this separate open conflicts with acquire even
  // though both run in one process.
  const int gammu_like = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(gammu_like, 0);
  ASSERT_EQ(::flock(gammu_like, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(look.acquire(link.string())) << "a udev-style symlink names the same device";
  EXPECT_TRUE(look.busy());
  ::close(gammu_like);
  EXPECT_TRUE(look.acquire(name));

  PortLock missing;
  // The open itself fails here, before flock is tried, so busy stays false: a missing port must
  // not look like one in use.
  EXPECT_FALSE(missing.acquire("/dev/zeb-no-such-port"));
  EXPECT_FALSE(missing.busy());
  fs::remove(link);
  ::close(slave);
  ::close(master);
}

TEST(PortLockTest, SecondModemOnOnePortIsRefusedUntilTheFirstDisconnects) {
  // The process id in the name keeps simultaneous runs from deleting each other's folder.
  const fs::path home = fs::temp_directory_path() / ("zeb-portlock-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  ModemFactory factory = gammu_modem_factory(home);
  const SerialSettings virtual_port{std::string(kVirtualPort), 115200, 8, "N", "1"};
  auto first = factory();
  auto second = factory();
  first->set_serial_settings(virtual_port);
  second->set_serial_settings(virtual_port);

  ASSERT_TRUE(first->connect()) << first->error_description();
  EXPECT_FALSE(second->connect());
  EXPECT_EQ(second->error_code(), kModemPortInUse);
  EXPECT_NE(second->error_description().find("in use"), std::string::npos);
  // The second modem never connected, so check_ready has to hand back the code the failed connect
  // left, not kModemNotConnected.
  EXPECT_EQ(second->check_ready(0, kModemAppName), kModemPortInUse) << "the failed connect is reported";

  first->disconnect();
  EXPECT_TRUE(second->connect()) << second->error_description();
  second->disconnect();
  fs::remove_all(home);
}

}  // namespace
}  // namespace zeb
