// How the modem settings become gammu's connection settings: a serial port
// is gammu's device with the AT connection at the chosen speed; the port
// "virtual" is the dummy phone (connection "none", model "dummy") whose
// device is the virtual modem folder. Internal to the gammu modem.
#pragma once

#include <gammu.h>

#include <filesystem>
#include <string>

namespace zeb::gammu {

struct Connection {
  std::string device;
  std::string connection;
  std::string model;  // empty = gammu detects it
  bool is_virtual = false;
};

// REQUIRES: port is not empty, baud_rate > 0.
Connection connection_for(const std::string& port, int baud_rate, const std::filesystem::path& virtual_root);

// "at" + the highest speed gammu can set that is not above baud_rate.
std::string at_connection_for_speed(int baud_rate);

// Gives the state machine this one configuration. Debug output goes nowhere
// unless the environment variable ZEB_GAMMU_LOG names a file for it.
// REQUIRES: not connected.
void configure(GSM_StateMachine* machine, const Connection& connection);

}  // namespace zeb::gammu
