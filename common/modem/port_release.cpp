/*
 * Keeps each request as a file that holds the requester's process id and whose modification time
 * is the last renewal. Ask writes or renews it, Find reads it back and clears it once the process
 * is gone, and Withdraw deletes it. They meet only through the name FileFor derives, so both sides
 * must use the same folder. Find does not compare the age with kLease; it hands the time to its
 * caller.
 */
#include "common/modem/port_release.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "common/modem/modem.h"

namespace zeb {
namespace fs = std::filesystem;

fs::path PortReleaseRequests::default_root(const fs::path& data_home) { return data_home / "Data" / "port-requests"; }

// For example, "ttyUSB0" becomes "/dev/ttyUSB0" and then "_dev_ttyUSB0.request".
fs::path PortReleaseRequests::FileFor(const std::string& port) const {
  // Every name of one device (a by-id link, the kernel's name) is one port.
  std::string device = port == kVirtualPort ? port : port.starts_with('/') ? port : "/dev/" + port;
  std::error_code error;
  const fs::path real = fs::weakly_canonical(device, error);
  if (!error) device = real.string();
  std::string name;
  for (char c : device) name += (c == '/' || c == '.') ? '_' : c;
  return folder_ / (name + ".request");
}

void PortReleaseRequests::Ask(const std::string& port) const {
  fs::create_directories(folder_);
  const fs::path file = FileFor(port);
  const fs::path next = file.string() + ".next";
  {
    std::ofstream out(next, std::ios::trunc);
    out << ::getpid() << "\n";
    // The flush brings a write error such as a full disk to light before the rename could replace
    // a good request with a cut one.
    if (!out.flush()) throw fs::filesystem_error("cannot write the port request", next, std::make_error_code(std::errc::io_error));
  }
  // Renamed into place, so the console never reads half a request.
  fs::rename(next, file);
  fs::last_write_time(file, fs::file_time_type::clock::now());
}

void PortReleaseRequests::Withdraw(const std::string& port) const {
  std::error_code ignored;
  fs::remove(FileFor(port), ignored);
}

std::optional<PortReleaseRequests::Request> PortReleaseRequests::Find(const std::string& port) const {
  const fs::path file = FileFor(port);
  std::error_code error;
  const fs::file_time_type renewed = fs::last_write_time(file, error);
  if (error) return std::nullopt;
  long pid = 0;
  std::ifstream in(file);
  in >> pid;
  // Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists under
  // another user. An empty or unreadable file leaves pid at 0, which kill would take as the
  // caller's own process group, hence the check for a positive number.
  const bool alive = pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
  if (!alive) {
    fs::remove(file, error);
    return std::nullopt;
  }
  return Request{.pid = pid, .renewed = renewed};
}

}  // namespace zeb
