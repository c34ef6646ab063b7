// The serial port names the operator chooses from: the kernel's serial
// devices (ttyUSB*, ttyACM*, and ttyS* that are real ports), the devices
// named under /dev/serial/by-id resolved to their device names, and
// "virtual", the built-in virtual modem. Sorted without regard to case
// ("COM10" before "COM3"), duplicates removed.
//
// Reads the file system only; safe from any thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zeb {

// Where to look; tests point these at a folder of their own.
struct SerialPortRoots {
  std::filesystem::path dev = "/dev";
  std::filesystem::path sys_tty = "/sys/class/tty";
};

std::vector<std::string> list_serial_ports(const SerialPortRoots& roots = {});

// Sorts names case-insensitively (ties in case order) and drops exact
// duplicates.
std::vector<std::string> sort_port_names(std::vector<std::string> names);

}  // namespace zeb
