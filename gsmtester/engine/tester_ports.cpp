/*
 * Lists serial ports under names that stay the same when devices are renumbered. Listed names and
 * symlinks are both resolved to canonical paths, which serve as the key that ties a link to its
 * device. ListTesterPorts collects the links folder by folder, swaps names where a link exists,
 * adds the extra ports and sorts.
 */
#include "gsmtester/engine/tester_ports.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace zeb {
namespace {

namespace fs = std::filesystem;

// An empty path means the name does not resolve, such as a dangling link; callers test for that.
fs::path Canonical(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::canonical(path, error);
  return error ? fs::path() : canonical;
}

// The symlinks of folder whose target is a listed device: device -> name.
void AddLinks(const fs::path& folder, const std::map<fs::path, std::string>& devices,
              std::map<fs::path, std::string>& stable) {
  std::error_code error;
  // A missing folder sets error at once, so the loop is skipped and no links are added.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (!it->is_symlink(ignored)) continue;
    const fs::path target = Canonical(it->path());
    // The first link found for a device wins, which is why the order of the AddLinks calls sets
    // the priority.
    if (!target.empty() && devices.count(target) && !stable.count(target)) stable[target] = it->path().string();
  }
}

}  // namespace

std::vector<std::string> ListTesterPorts(const SerialPortRoots& roots, const std::vector<std::string>& extra) {
  const std::vector<std::string> listed = list_serial_ports(roots);
  std::map<fs::path, std::string> devices;  // canonical path -> as listed
  for (const std::string& name : listed) {
    if (const fs::path device = Canonical(name); !device.empty()) devices[device] = name;
  }
  std::map<fs::path, std::string> stable;
  AddLinks(roots.dev, devices, stable);                     // the venue's own names first
  AddLinks(roots.dev / "serial" / "by-id", devices, stable);

  std::vector<std::string> ports;
  for (const std::string& name : listed) {
    const fs::path device = Canonical(name);
    // A name that does not resolve has no key to look up and is listed unchanged.
    auto it = device.empty() ? stable.end() : stable.find(device);
    ports.push_back(it != stable.end() ? it->second : name);
  }
  ports.insert(ports.end(), extra.begin(), extra.end());
  return sort_port_names(std::move(ports));
}

}  // namespace zeb
