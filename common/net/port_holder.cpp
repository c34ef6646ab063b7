/*
 * Finds a port's listener in two steps through /proc: the socket tables give the inodes listening
 * on the port, then the open descriptors of each process are searched for a link to one of them.
 * PortHolderNote joins that answer with the suite's own port list. Whatever cannot be read is
 * skipped, so the outcome is a shorter note rather than an error.
 */
#include "common/net/port_holder.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace zeb {
namespace {

// The inodes of sockets listening on port, from /proc/net/tcp and tcp6.
std::set<std::string> ListeningInodes(std::uint16_t port) {
  // The state column is hexadecimal text; 0A is the kernel's TCP_LISTEN.
  constexpr const char* kListen = "0A";
  std::set<std::string> inodes;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
      const auto colon = local.rfind(':');
      if (colon == std::string::npos || state != kListen) continue;
      unsigned long local_port = 0;
      try {
        // The port follows the last colon in hexadecimal: a local address ending in ":223D" is
        // port 8765.
        local_port = std::stoul(local.substr(colon + 1), nullptr, 16);
      } catch (const std::exception&) {
        continue;
      }
      if (local_port == port && inode != "0") inodes.insert(inode);
    }
  }
  return inodes;
}

}  // namespace

std::string_view SuiteProgramOfPort(std::uint16_t port) {
  switch (port) {
    case kConsolePort: return "ZebConsole";
    case kBulkSenderPort: return "ZebBulkSender";
    case kGsmTesterPort: return "ZebGsmTester";
    case kUpdateManagerPort: return "ZebUpdateManager";
    default: return {};
  }
}

std::optional<std::string> ProgramListeningOn(std::uint16_t port) {
  const std::set<std::string> inodes = ListeningInodes(port);
  if (inodes.empty()) return std::nullopt;
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator proc("/proc", error), end; !error && proc != end; proc.increment(error)) {
    const std::string pid = proc->path().filename().string();
    // Only the all-digit entries of /proc are processes.
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // Kept apart from the outer error, so a process whose descriptors may not be read, or that has
    // just ended, is passed over without stopping the search.
    std::error_code fd_error;
    for (fs::directory_iterator fd(proc->path() / "fd", fd_error); !fd_error && fd != end; fd.increment(fd_error)) {
      std::error_code link_error;
      const std::string target = fs::read_symlink(fd->path(), link_error).string();
      if (link_error || target.rfind("socket:[", 0) != 0) continue;
      // Cuts the inode out of "socket:[12345]": 8 characters before it and the closing bracket
      // make 9, so 14 - 9 leaves the 5 digits.
      if (!inodes.contains(target.substr(8, target.size() - 9))) continue;
      std::ifstream comm(proc->path() / "comm");
      std::string name;
      std::getline(comm, name);
      return name + ", pid " + pid;
    }
  }
  return std::nullopt;
}

std::string PortHolderNote(std::uint16_t port) {
  std::string note;
  if (auto holder = ProgramListeningOn(port)) note = "held by " + *holder;
  // The separator appears only when a holder was found; otherwise the note is just "8766 is
  // ZebBulkSender's port".
  if (const auto suite = SuiteProgramOfPort(port); !suite.empty())
    note += (note.empty() ? "" : "; ") + std::to_string(port) + " is " + std::string(suite) + "'s port";
  return note.empty() ? note : " (" + note + ")";
}

}  // namespace zeb
