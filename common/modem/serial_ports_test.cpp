/*
 * Runs the port listing against a temporary tree in place of /dev and sysfs, with a real pty as
 * the one true terminal. Regular files can stand in for kernel ports because that scan goes by
 * name, but links are checked against the device they lead to. The sys_char folder stays empty, so
 * devices that are not consoles are judged by opening them and asking isatty.
 */
#include "common/modem/serial_ports.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/db/testing/temp_folder.h"
#include "common/modem/testing/test_pty.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

TEST(SerialPortsTest, SortsWithoutRegardToCaseAndDropsDuplicates) {
  // Compared in lower case, character by character, '1' comes before '2' and '3', so "COM10" leads
  // and "com2" falls between the upper-case names.
  EXPECT_EQ(sort_port_names({"COM3", "virtual", "COM10", "com2", "COM3"}),
            (std::vector<std::string>{"COM10", "com2", "COM3", "virtual"}));
}

class SerialPortsTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In the order of the fields of SerialPortRoots: dev, sys_tty, sys_char.
    roots_ = {folder_ / "dev", folder_ / "sys-tty", folder_ / "sys-char"};
    fs::create_directories(roots_.dev / "serial" / "by-id");
    fs::create_directories(roots_.sys_tty);
    fs::create_directories(roots_.sys_char);
  }

  void file(const std::string& name) { std::ofstream(roots_.dev / name).put('\0'); }
  void link(const fs::path& target, const std::string& name) { fs::create_symlink(target, roots_.dev / name); }
  std::string dev(const std::string& name) { return (roots_.dev / name).string(); }

  testing::TempFolder folder_;
  SerialPortRoots roots_;
  testing::TestPty modem_;
};

TEST_F(SerialPortsTreeTest, ListsKernelPortsAndTerminalLinksUnderTheirOwnNames) {
  for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM0", "rfcomm0", "tty0", "null"}) file(name);
  // Only ttyS1 gets the device entry that marks real hardware, so ttyS0 must be missing from the
  // result. tty0 and null match none of the kernel name prefixes.
  fs::create_directories(roots_.sys_tty / "ttyS1" / "device");
  link(modem_.slave_path(), "gsmmodem");                              // a venue's udev rule
  link(modem_.slave_path(), "serial/by-id/usb-Huawei_E173-if00-port0");  // kept, not resolved
  link("../../gone", "serial/by-id/usb-Unplugged-if00");               // dangling
  link("/dev/null", "notamodem");                                      // a device, not a terminal
  link(roots_.dev / "ttyUSB0", "plainfile");                           // not a device at all
  link("/proc/self/fd/0", "stdin");                                    // whatever the reader has open

  // The paths share their leading folder, so the names after it decide the order; "virtual" comes
  // last because '/' sorts before 'v'.
  EXPECT_EQ(list_serial_ports(roots_),
            (std::vector<std::string>{dev("gsmmodem"), dev("rfcomm0"), dev("serial/by-id/usb-Huawei_E173-if00-port0"),
                                      dev("ttyACM0"), dev("ttyS1"), dev("ttyUSB0"), "virtual"}));
}

TEST_F(SerialPortsTreeTest, WithoutDevicesOnlyVirtualRemains) {
  // With the root gone both scans fail to open their folders, and that must neither throw nor lose
  // the built-in entry.
  fs::remove_all(roots_.dev);
  EXPECT_EQ(list_serial_ports(roots_), (std::vector<std::string>{"virtual"}));
}

TEST_F(SerialPortsTreeTest, TerminalDevicesAreCharacterDevicesThatAnswerAsTerminals) {
  file("regular");
  link(modem_.slave_path(), "gsmmodem");
  // The cases leave is_terminal_device at different points: a missing or regular file at stat,
  // /dev/tty and /dev/ptmx by their major number, and /dev/null and the pty only after isatty.
  const std::pair<fs::path, bool> cases[] = {
      {modem_.slave_path(), true}, {roots_.dev / "gsmmodem", true}, {"/dev/null", false},
      {"/dev/tty", false},         {"/dev/ptmx", false},            {roots_.dev / "regular", false},
      {roots_.dev / "missing", false},
  };
  for (const auto& [path, terminal] : cases) EXPECT_EQ(is_terminal_device(path, roots_), terminal) << path;
}

TEST_F(SerialPortsTreeTest, LinkTargetNamesTheDeviceBehindALink) {
  link(modem_.slave_path(), "gsmmodem");
  // Compared with the canonical path because serial_link_target resolves the whole way, not just
  // the first link.
  EXPECT_EQ(serial_link_target(dev("gsmmodem")), fs::canonical(modem_.slave_path()).string());
  EXPECT_EQ(serial_link_target(modem_.slave_path()), std::nullopt);
  EXPECT_EQ(serial_link_target("virtual"), std::nullopt);
}

}  // namespace
}  // namespace zeb
