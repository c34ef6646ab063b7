/*
 * Pins down how a port name and a baud rate become gammu's connection settings, comparing strings
 * only, so no device is opened.
 */
#include "common/modem/gammu_config.h"

#include <gtest/gtest.h>

namespace zeb::gammu {
namespace {

TEST(GammuConfigTest, SpeedsGammuCannotSetRunAtTheNextLowerOne) {
  // 14400 lies between 9600 and 19200 in the speed table and falls to 9600; 56000 falls to 38400
  // likewise.
  const std::pair<int, const char*> cases[] = {
      {9600, "at9600"},   {14400, "at9600"},   {19200, "at19200"}, {28800, "at19200"},
      {38400, "at38400"}, {56000, "at38400"},  {57600, "at57600"}, {115200, "at115200"},
  };
  for (auto [speed, connection] : cases) EXPECT_EQ(at_connection_for_speed(speed), connection) << speed;
}

TEST(GammuConfigTest, PortsBecomeDevices) {
  Connection serial = connection_for("/dev/ttyUSB0", 115200, "/data/virtual-modem");
  EXPECT_EQ(serial.device, "/dev/ttyUSB0");
  EXPECT_EQ(serial.connection, "at115200");
  EXPECT_FALSE(serial.is_virtual);
  // A name without a leading slash is placed under /dev/.
  EXPECT_EQ(connection_for("ttyACM0", 9600, "/v").device, "/dev/ttyACM0");

  // The baud rate has no effect on the virtual port.
  Connection dummy = connection_for("virtual", 9600, "/data/virtual-modem");
  EXPECT_EQ(dummy.device, "/data/virtual-modem");
  EXPECT_EQ(dummy.connection, "none");
  EXPECT_EQ(dummy.model, "dummy");
  EXPECT_TRUE(dummy.is_virtual);
}

}  // namespace
}  // namespace zeb::gammu
