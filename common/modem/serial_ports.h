// The serial port names the operator chooses from, and the test that a path
// the operator names is a port at all.
//
// The list holds the kernel's serial devices (ttyUSB*, ttyACM*, rfcomm*,
// and ttyS* that are real ports), the links under /dev/serial/by-id and the
// links directly in /dev that name a terminal (udev rules such as
// /dev/gsmmodem), each under its own name, and "virtual", the built-in
// virtual modem. A link keeps its stable name: after a replug that
// renumbers the device it still names the modem. Sorted without regard to
// case ("COM10" before "COM3"), duplicates removed.
//
// Listing never opens a device that the kernel files as a tty in sysfs, so
// a modem in use is not disturbed.
//
// Reads the file system only; safe from any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

// Where to look; tests point these at a folder of their own.
struct SerialPortRoots {
  std::filesystem::path dev = "/dev";
  std::filesystem::path sys_tty = "/sys/class/tty";
  std::filesystem::path sys_char = "/sys/dev/char";
};

std::vector<std::string> list_serial_ports(const SerialPortRoots& roots = {});

// True when path (links followed) is a character device that is a
// terminal: filed under the tty class in sysfs, or, for devices sysfs does
// not list (ptys), answering isatty once opened; a terminal that another
// program holds exclusively counts too. The console itself, /dev/tty,
// /dev/ptmx and the virtual consoles are not serial ports.
bool is_terminal_device(const std::filesystem::path& path, const SerialPortRoots& roots = {});

// For a port name that is a link, the device it names now; nullopt for a
// name that is no link or whose target is missing.
std::optional<std::string> serial_link_target(const std::string& name);

// Sorts names case-insensitively (ties in case order) and drops exact
// duplicates.
std::vector<std::string> sort_port_names(std::vector<std::string> names);

}  // namespace zeb
