// The port list over a made-up /dev tree.
#include "gsmtester/engine/tester_ports.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Covers the three cases of naming in one tree: ttyUSB0 has a by-id link only, ttyUSB1 has both
// kinds, and ttyACM0 has none and keeps its device path.
TEST(TesterPortsTest, DevicesAreShownByTheirStableNames) {
  const fs::path root = fs::temp_directory_path() / ("zeb-ports-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path dev = root / "dev";
  fs::create_directories(dev / "serial" / "by-id");
  fs::create_directories(root / "sys");
  // Plain files are enough here, since the links only need something to resolve to.
  for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM0"}) std::ofstream(dev / name).put('\n');
  // Relative targets count from the link's own folder, so ../../ttyUSB0 leads from serial/by-id
  // back to dev/ttyUSB0.
  fs::create_symlink("../../ttyUSB0", dev / "serial" / "by-id" / "usb-Huawei_E173-if00-port0");
  fs::create_symlink("../../ttyUSB1", dev / "serial" / "by-id" / "usb-Wavecom_Fastrack-if00");
  fs::create_symlink("ttyUSB1", dev / "gsmmodem");         // the venue's udev rule
  fs::create_symlink("/proc/self/fd/0", dev / "stdin");    // not a serial port

  const auto ports = ListTesterPorts({.dev = dev, .sys_tty = root / "sys"}, {"/dev/pts/7"});
  // The by-id name of ttyUSB1 is absent because gsmmodem was taken first, and "virtual" comes from
  // the port listing, not from the extra ports.
  EXPECT_EQ(ports, (std::vector<std::string>{
                       "/dev/pts/7",
                       (dev / "gsmmodem").string(),
                       (dev / "serial" / "by-id" / "usb-Huawei_E173-if00-port0").string(),
                       (dev / "ttyACM0").string(),
                       "virtual",
                   }));
  fs::remove_all(root);
}

}  // namespace
}  // namespace zeb
