/*
 * Starts an external command as a child process and returns without waiting for it.
 * PowerOffComputer splits its configured line into words and passes them to SpawnDetached, so a
 * blank line or a program that cannot be started reaches its caller as std::runtime_error.
 */
#include "console/core/power_off.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace zeb {

std::vector<std::string> SplitCommandLine(const std::string& command_line) {
  std::vector<std::string> parts;
  std::istringstream in(command_line);
  std::string part;
  while (in >> part) parts.push_back(part);
  return parts;
}

int SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) throw std::runtime_error("no command given");
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A process group of its own: a Ctrl+C meant for the console does not reach it.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child the leader of a new group numbered after its own pid.
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  // posix_spawnp returns the error number itself, so the text comes from rc and not from errno.
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  return pid;
}

void CommandPowerOff::PowerOffComputer() { SpawnDetached(SplitCommandLine(command_line_)); }

}  // namespace zeb
