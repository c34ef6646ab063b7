/*
 * Builds the list of port names from two kinds of scan and decides whether a path leads to a
 * usable terminal. Kernel devices are picked by name alone, while links have to pass
 * is_terminal_device, which goes by device number, then sysfs, and opens the device only when
 * sysfs has no entry for it. Both scans append to one vector that sort_port_names finally orders
 * and thins out. File system errors during a scan shorten the list instead of throwing.
 */
#include "common/modem/serial_ports.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "common/modem/modem.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

bool starts_with_any(std::string_view name, std::initializer_list<std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return name.starts_with(p); });
}

// ttyS0..ttyS31 always exist as device nodes; only those the kernel found
// hardware for have a device link in sysfs.
bool is_real_serial_port(const SerialPortRoots& roots, const std::string& name) {
  if (!name.starts_with("ttyS")) return true;
  std::error_code ignored;
  return fs::exists(roots.sys_tty / name / "device", ignored);
}

void add_kernel_ttys(const SerialPortRoots& roots, std::vector<std::string>& names) {
  std::error_code error;
  // A missing or unreadable folder sets error and ends the loop, so it simply adds no names.
  for (fs::directory_iterator it(roots.dev, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (!starts_with_any(name, {"ttyS", "ttyUSB", "ttyACM", "rfcomm"})) continue;
    if (is_real_serial_port(roots, name)) names.push_back(it->path().string());
  }
}

// Links in folder that name a terminal, under their own names. Links into
// /proc (stdin, stdout, fd) name whatever the reading process has open.
void add_terminal_links(const fs::path& folder, const SerialPortRoots& roots, std::vector<std::string>& names) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code link_error;
    if (!it->is_symlink(link_error)) continue;
    const fs::path target = fs::read_symlink(it->path(), link_error);
    // Tested before is_terminal_device, which would follow the link into this process's own
    // descriptors. Only the first step of the link is read: /dev/stdin points to /proc/self/fd/0
    // and is dropped even when that is a terminal.
    if (link_error || target.string().starts_with("/proc/")) continue;
    if (is_terminal_device(it->path(), roots)) names.push_back(it->path().string());
  }
}

enum class SysfsClass { Tty, Other, Unlisted };

// Looks the device up by its numbers, so the name it was reached by does not matter: ttyS0 is
// 4:64, and the subsystem link of that entry ends in "tty". A link that cannot be read gives
// Unlisted, which leaves the decision to the caller.
SysfsClass sysfs_class(const SerialPortRoots& roots, dev_t device) {
  const fs::path node = roots.sys_char / (std::to_string(major(device)) + ":" + std::to_string(minor(device)));
  std::error_code error;
  const fs::path subsystem = fs::read_symlink(node / "subsystem", error);
  if (error) return SysfsClass::Unlisted;
  return subsystem.filename() == "tty" ? SysfsClass::Tty : SysfsClass::Other;
}

// /dev/tty, /dev/console, /dev/ptmx (major 5) and the virtual consoles
// tty0..tty63 (major 4 below the serial ports' minors) are terminals but
// never a modem.
bool is_console_terminal(dev_t device) {
  // With major 4, tty63 has minor 63 and is refused, while ttyS0 has minor 64 and passes.
  return major(device) == 5 || (major(device) == 4 && minor(device) < 64);
}

bool answers_isatty(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // A device that exists but refuses the open cannot be asked, so it counts as a terminal: EBUSY
  // is what a terminal held exclusively answers. Other failures count as no terminal.
  if (fd < 0) return errno == EBUSY || errno == EACCES || errno == EPERM;
  const bool terminal = ::isatty(fd) == 1;
  ::close(fd);
  return terminal;
}

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

// A link in dev whose own name begins with, say, ttyUSB is found by both scans; the final sort
// drops the second copy.
std::vector<std::string> list_serial_ports(const SerialPortRoots& roots) {
  std::vector<std::string> names;
  add_kernel_ttys(roots, names);
  add_terminal_links(roots.dev, roots, names);
  add_terminal_links(roots.dev / "serial" / "by-id", roots, names);
  names.emplace_back(kVirtualPort);
  return sort_port_names(std::move(names));
}

bool is_terminal_device(const fs::path& path, const SerialPortRoots& roots) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  // Has to come before the sysfs lookup, because sysfs files these consoles under the tty class as
  // well and would let them through.
  if (is_console_terminal(status.st_rdev)) return false;
  switch (sysfs_class(roots, status.st_rdev)) {
    case SysfsClass::Tty:
      return true;
    case SysfsClass::Other:
      return false;
    case SysfsClass::Unlisted:
      break;
  }
  return answers_isatty(path);
}

std::optional<std::string> serial_link_target(const std::string& name) {
  std::error_code error;
  if (!fs::is_symlink(name, error)) return std::nullopt;
  // Follows a chain of links to its end and fails when the target is missing, which gives nullopt.
  fs::path target = fs::canonical(name, error);
  if (error) return std::nullopt;
  return target.string();
}

std::vector<std::string> sort_port_names(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string la = lower(a), lb = lower(b);
    // Names equal but for case are ordered by their exact bytes. This puts identical names side by
    // side, which unique needs; without it "COM3", "com3", "COM3" could keep both copies of
    // "COM3".
    return la != lb ? la < lb : a < b;
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace zeb
