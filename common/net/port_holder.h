// Who holds a TCP port this program could not listen on, so the operator is
// told more than "address already in use": the program listening there (read
// from /proc, for the programs this user may see), and which program of the
// suite the port is the default of. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeb {

// The default loopback ports of the suite's programs.
inline constexpr std::uint16_t kConsolePort = 8765;
inline constexpr std::uint16_t kBulkSenderPort = 8766;
inline constexpr std::uint16_t kGsmTesterPort = 8767;
inline constexpr std::uint16_t kUpdateManagerPort = 8768;

// "ZebBulkSender" for 8766 and so on; empty for a port none of them uses.
std::string_view SuiteProgramOfPort(std::uint16_t port);

// The name of a process listening on port (its command name, e.g.
// "zebbulksender"), when one can be seen.
std::optional<std::string> ProgramListeningOn(std::uint16_t port);

// What to add to "cannot listen on ...": " (held by zebbulksender, pid 42;
// 8766 is ZebBulkSender's port)", or empty when nothing is known.
std::string PortHolderNote(std::uint16_t port);

}  // namespace zeb
