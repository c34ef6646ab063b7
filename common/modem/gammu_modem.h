// The modem component on libgammu. Each instance owns its own gammu state
// machine, made afresh per instance, so workers never share one.
//
// A serial port becomes gammu's device (e.g. /dev/ttyUSB0) and the AT
// connection at the chosen speed ("at115200"). The speeds gammu cannot set
// on Linux (14400, 28800, 56000) run at the next lower standard speed.
// The port "virtual" is gammu's dummy phone rooted in the virtual modem
// folder (virtual_modem.h); SMS sent through it are recorded there.
//
// Threads and failures as for every Modem (modem.h); codes in
// modem_error_codes.h.
#pragma once

#include <filesystem>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/loop/event_loop.h"
#include "common/modem/modem.h"

namespace zeb {

// Appended to the error of a port this user may not open.
inline constexpr std::string_view kSerialPortRightsHint =
    ": this user may not open the serial port. Add the user to the \"dialout\" group "
    "(sudo adduser $USER dialout), then log out and in again.";

// Wall time for the modem's own needs (holding back incomplete multi-part
// SMS, stamping recorded sends); tests give a fixed one.
using ModemClock = std::function<WallTime()>;

struct GammuModemOptions {
  std::filesystem::path virtual_modem_root;  // folder of the port "virtual"
  ModemClock clock;                          // empty = the system clock
  // For the tools: where to ask a console that holds the port to let go
  // (port_release.h); connect then waits up to kPortReleaseWait for it.
  // Empty: a held port fails the connect at once (the console's own).
  std::filesystem::path port_requests;
};

inline constexpr std::chrono::seconds kPortReleaseWait{15};

std::unique_ptr<Modem> make_gammu_modem(GammuModemOptions options);

// Creates GammuModems whose virtual port lives in
// VirtualModemFolder::default_root(data_home).
ModemFactory gammu_modem_factory(std::filesystem::path data_home, ModemClock clock = {});
// The same for a tool that shares the port with the console: it asks a
// console holding the port to let go.
ModemFactory gammu_tool_modem_factory(std::filesystem::path data_home, ModemClock clock = {});

}  // namespace zeb
