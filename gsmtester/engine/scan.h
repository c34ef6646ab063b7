// The GSM auto setup's port scan: each checked port is tried at 115200,
// 57600, 56000, 38400, 28800, 19200, 14400 and 9600 in turn until a modem
// answers; the first speed that works is recorded with the working data
// bits, parity and stop bits. A SIM that asks for its PIN ends the scan.
//
// Before the modem component connects to a real port, the port is asked
// "AT" (port_probe.h) so a port with no modem behind it is given up after
// eight short time-outs, not after gammu's half minute per speed. The
// connection a successful attempt makes is closed before the next port, so
// the port is free again at once.
//
// A port the console holds (it keeps its modem open all night) is asked
// for, as the tester's read and send ask for it (port_release.h): the scan
// waits up to kPortReleaseWait for the console to let go, then tries it.
//
// Runs on the calling thread (a worker, or the command line's) and blocks
// it; the hooks are called on that thread.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/modem/modem.h"
#include "common/modem/serial_settings.h"
#include "gsmtester/engine/port_probe.h"

namespace zeb {

inline constexpr std::array<int, 8> kScanSpeeds = {115200, 57600, 56000, 38400, 28800, 19200, 14400, 9600};

// One modem found (TModemInformation).
struct FoundModem {
  std::string manufacturer;
  std::string port;
  std::int64_t baud_rate = 0;
  int data_bits = 8;
  std::string parity = "N";
  std::string stop_bits = "1";
  friend bool operator==(const FoundModem&, const FoundModem&) = default;
};

struct ScanOptions {
  std::chrono::milliseconds settle{100};          // before each attempt
  std::chrono::milliseconds after_success{500};   // after a modem answered
  std::chrono::milliseconds after_scan{500};      // before the list is filled
  std::chrono::milliseconds answer_timeout{500};  // for the "AT" of a real port
  // The look before connecting; ProbePort when empty. Not used for the
  // virtual port.
  std::function<ProbeResult(const std::string& port, int baud_rate)> probe;
  // Pauses the scan for the given time; a sleep when empty.
  std::function<void(std::chrono::milliseconds)> pause;
  // Where to ask a console that holds a port to let go
  // (PortReleaseRequests::default_root of the data home); empty: a held
  // port is skipped.
  std::filesystem::path port_requests;
};

class ScanHooks {
 public:
  virtual ~ScanHooks() = default;
  virtual void Status(const std::string& text) = 0;
  virtual void Progress(int value) = 0;
  // A line of the modem list: port + " - successful" / " - un-successful".
  virtual void PortDone(const std::string& line) = 0;
  // The component reported an error after connecting (its own message).
  virtual void ComponentError(const std::string& text) = 0;
};

struct ScanResult {
  std::vector<FoundModem> modems;
  std::vector<std::string> port_lines;  // one per port tried
  bool pin_locked = false;
  // The modem list after the scan: one line per modem, or the port lines
  // when none was found.
  std::vector<std::string> ListLines() const;
};

// "Manufacturer - Port @ BaudRate bandrate"
std::string ModemLine(const FoundModem& modem);

// Scans ports in order with working's data bits, parity and stop bits.
ScanResult RunScan(const std::vector<std::string>& ports, const SerialSettings& working, const ModemFactory& modems,
                   const ScanOptions& options, ScanHooks& hooks);

}  // namespace zeb
