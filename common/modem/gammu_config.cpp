#include "common/modem/gammu_config.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "common/modem/modem.h"

namespace zeb::gammu {
namespace {

// The speeds gammu knows how to set (its serial driver's table).
constexpr std::array<int, 18> kGammuSpeeds = {50,   75,   110,  134,   150,   200,   300,   600,    1200,
                                              1800, 2400, 4800, 9600,  19200, 38400, 57600, 115200, 230400};

void replace_string(char*& field, const std::string& value) {
  std::free(field);
  field = strdup(value.c_str());
}

}  // namespace

std::string at_connection_for_speed(int baud_rate) {
  int speed = kGammuSpeeds.front();
  for (int candidate : kGammuSpeeds) {
    if (candidate <= baud_rate) speed = candidate;
  }
  return "at" + std::to_string(speed);
}

Connection connection_for(const std::string& port, int baud_rate, const std::filesystem::path& virtual_root) {
  if (port == kVirtualPort) {
    return Connection{.device = virtual_root.string(), .connection = "none", .model = "dummy", .is_virtual = true};
  }
  std::string device = port.starts_with('/') ? port : "/dev/" + port;
  return Connection{.device = device, .connection = at_connection_for_speed(baud_rate), .model = ""};
}

void configure(GSM_StateMachine* machine, const Connection& connection) {
  GSM_Config* config = GSM_GetConfig(machine, 0);
  // Fills every field with gammu's defaults (it says so by
  // ERR_USING_DEFAULTS), then the few that matter are set.
  std::free(config->Device);
  std::free(config->Connection);
  std::free(config->DebugFile);
  config->Device = config->Connection = config->DebugFile = nullptr;
  GSM_ReadConfig(nullptr, config, 0);

  replace_string(config->Device, connection.device);
  replace_string(config->Connection, connection.connection);
  std::strncpy(config->Model, connection.model.c_str(), sizeof config->Model - 1);
  config->Model[sizeof config->Model - 1] = '\0';
  config->LockDevice = FALSE;
  config->SyncTime = FALSE;
  config->StartInfo = FALSE;
  config->UseGlobalDebugFile = FALSE;
  // New-message notices as "+CMTI" (stored, then announced), never "+CMT",
  // which hands the SMS to the line unstored.
  config->CNMIParams[1] = 1;
  const char* log_file = std::getenv("ZEB_GAMMU_LOG");
  replace_string(config->DebugFile, log_file != nullptr ? log_file : "");
  std::strcpy(config->DebugLevel, log_file != nullptr ? "textalldate" : "");
  GSM_SetConfigNum(machine, 1);
}

}  // namespace zeb::gammu
