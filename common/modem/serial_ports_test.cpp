#include "common/modem/serial_ports.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace zeb {
namespace {

namespace fs = std::filesystem;

TEST(SerialPortsTest, SortsWithoutRegardToCaseAndDropsDuplicates) {
  EXPECT_EQ(sort_port_names({"COM3", "virtual", "COM10", "com2", "COM3"}),
            (std::vector<std::string>{"COM10", "com2", "COM3", "virtual"}));
}

class SerialPortsTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::canonical(fs::temp_directory_path()) / ("zeb-serial-ports-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    roots_ = {root_ / "dev", root_ / "sys"};
    fs::create_directories(roots_.dev / "serial" / "by-id");
    fs::create_directories(roots_.sys_tty);
  }
  void TearDown() override { fs::remove_all(root_); }

  void device(const std::string& name) { std::ofstream(roots_.dev / name).put('\0'); }
  std::string dev(const std::string& name) { return (roots_.dev / name).string(); }

  fs::path root_;
  SerialPortRoots roots_;
};

TEST_F(SerialPortsTreeTest, ListsRealPortsByIdTargetsAndVirtual) {
  for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM0", "tty0", "null"}) device(name);
  device("ttyXRUSB0");  // an odd adapter only known by its id link
  fs::create_directories(roots_.sys_tty / "ttyS1" / "device");
  fs::create_symlink("../../ttyUSB0", roots_.dev / "serial" / "by-id" / "usb-Modem-if00");
  fs::create_symlink("../../ttyXRUSB0", roots_.dev / "serial" / "by-id" / "usb-Odd-if00");
  fs::create_symlink("../../gone", roots_.dev / "serial" / "by-id" / "usb-Unplugged");

  EXPECT_EQ(list_serial_ports(roots_), (std::vector<std::string>{dev("ttyACM0"), dev("ttyS1"), dev("ttyUSB0"),
                                                                 dev("ttyXRUSB0"), "virtual"}));
}

TEST_F(SerialPortsTreeTest, WithoutDevicesOnlyVirtualRemains) {
  fs::remove_all(roots_.dev);
  EXPECT_EQ(list_serial_ports(roots_), (std::vector<std::string>{"virtual"}));
}

}  // namespace
}  // namespace zeb
