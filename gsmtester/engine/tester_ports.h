// The ports the GSM tester offers: every serial device the machine has
// (common/modem/serial_ports.h), each shown by its stable name where it has
// one, so the name saved for the other programs survives a replug that
// renumbers the device: a udev symlink the venue set up in /dev (e.g.
// /dev/gsmmodem) first, else its /dev/serial/by-id name. Ports given on the
// command line are added as they are. Sorted without regard to case.
//
// Reads the file system only; any thread.
#pragma once

#include <string>
#include <vector>

#include "common/modem/serial_ports.h"

namespace zeb {

std::vector<std::string> ListTesterPorts(const SerialPortRoots& roots = {}, const std::vector<std::string>& extra = {});

}  // namespace zeb
