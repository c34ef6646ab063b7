#include "common/modem/serial_ports.h"

#include <algorithm>
#include <cctype>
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
  for (fs::directory_iterator it(roots.dev, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (!starts_with_any(name, {"ttyS", "ttyUSB", "ttyACM"})) continue;
    if (is_real_serial_port(roots, name)) names.push_back(it->path().string());
  }
}

void add_by_id_links(const SerialPortRoots& roots, std::vector<std::string>& names) {
  std::error_code error;
  for (fs::directory_iterator it(roots.dev / "serial" / "by-id", error), end; !error && it != end;
       it.increment(error)) {
    std::error_code resolve_error;
    fs::path target = fs::canonical(it->path(), resolve_error);
    if (!resolve_error) names.push_back(target.string());
  }
}

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

std::vector<std::string> list_serial_ports(const SerialPortRoots& roots) {
  std::vector<std::string> names;
  add_kernel_ttys(roots, names);
  add_by_id_links(roots, names);
  names.emplace_back(kVirtualPort);
  return sort_port_names(std::move(names));
}

std::vector<std::string> sort_port_names(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string la = lower(a), lb = lower(b);
    return la != lb ? la < lb : a < b;
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace zeb
