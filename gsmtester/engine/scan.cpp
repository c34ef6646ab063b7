/*
 * Finds modems by trying each port at the speeds of kScanSpeeds, fastest first. RunScan builds a
 * Scanner for one run; Run goes through the ports, ScanPort through the speeds, and TryAt makes
 * one attempt: a quick probe, then a full connection whose modem data goes into result_. A held
 * port may first be asked for through ConsoleLetGo. The attempt's outcome decides whether the next
 * speed, the next port or the end of the scan follows, and the hooks hear of each step on the
 * calling thread.
 */
#include "gsmtester/engine/scan.h"

#include <thread>

#include "common/modem/gammu_modem.h"
#include "common/modem/modem_error_codes.h"
#include "common/modem/port_lock.h"
#include "common/modem/port_release.h"
#include "gsmtester/engine/tester_texts.h"

namespace zeb {
namespace {

namespace texts = tester_texts;

// Failed moves on to the next lower speed, Found to the next port, and PinLocked ends the whole
// scan.
enum class Attempt { Found, Failed, PinLocked };

class Scanner {
 public:
  Scanner(const SerialSettings& working, const ModemFactory& modems, const ScanOptions& options, ScanHooks& hooks)
      : working_(working), modems_(modems), options_(options), hooks_(hooks) {}

  ScanResult Run(const std::vector<std::string>& ports) {
    for (const std::string& port : ports) {
      hooks_.Progress(0);
      const bool found = ScanPort(port);
      // Leaves before a line is made for this port and skips the closing pause. Modems found on
      // earlier ports stay in the result.
      if (result_.pin_locked) return result_;
      result_.port_lines.push_back(port + std::string(found ? texts::kPortSuccessful : texts::kPortUnsuccessful));
      hooks_.PortDone(result_.port_lines.back());
    }
    hooks_.Progress(0);
    Pause(options_.after_scan);
    return result_;
  }

 private:
  bool ScanPort(const std::string& port) {
    for (int rate : kScanSpeeds) {
      hooks_.Status(std::string(texts::kTrying) + port + std::string(texts::kAtBandrate) + std::to_string(rate));
      Pause(options_.settle);
      switch (TryAt(port, rate)) {
        case Attempt::Found:
          hooks_.Status(std::string(texts::kConnectionSuccessful));
          Pause(options_.after_success);
          return true;
        case Attempt::PinLocked:
          result_.pin_locked = true;
          hooks_.Status(std::string(texts::kPinLocked));
          return false;
        case Attempt::Failed:
          break;
      }
    }
    return false;
  }

  Attempt TryAt(const std::string& port, int rate) {
    // The virtual port has no device to probe, so it goes straight to the modem component.
    if (port != kVirtualPort) {
      ProbeResult look = Probe(port, rate);
      // A second look is worth taking only once the port was seen free. If it is in use again by
      // then, the switch reports it and this speed counts as failed.
      if (look.outcome == ProbeResult::Outcome::InUse && ConsoleLetGo(port)) look = Probe(port, rate);
      switch (look.outcome) {
        case ProbeResult::Outcome::Answered:
          break;
        case ProbeResult::Outcome::Silent:
          return Unsuccessful(port, rate);
        case ProbeResult::Outcome::InUse:
          hooks_.Status(port + std::string(texts::kPortInUse));
          return Attempt::Failed;
        case ProbeResult::Outcome::CannotOpen:
          hooks_.Status(std::string(texts::kErrorConnecting) + port);
          return Attempt::Failed;
      }
    }
    std::unique_ptr<Modem> modem = modems_();
    modem->set_serial_settings(SerialSettings{port, rate, working_.data_bits, working_.parity, working_.stop_bits});
    const bool connected = modem->connect();
    if (connected && modem->check_ready(-1, kModemAppName) == 0) {
      result_.modems.push_back(FoundModem{.manufacturer = modem->manufacturer(),
                                          .port = port,
                                          .baud_rate = rate,
                                          .data_bits = working_.data_bits,
                                          .parity = working_.parity,
                                          .stop_bits = working_.stop_bits});
      const int signal = modem->signal_strength();
      // A negative signal is shown as an empty bar: -1 gives 0, while 42 stays 42.
      hooks_.Progress(signal < 0 ? 0 : signal);
      modem->disconnect();
      return Attempt::Found;
    }
    if (connected) {
      // The description is fetched while the connection still stands, before disconnect could
      // change the component's state.
      hooks_.ComponentError(modem->error_description());
      modem->disconnect();
      return Unsuccessful(port, rate);
    }
    // connect() itself failed from here on, so there is nothing to disconnect. A locked SIM would
    // refuse at the other speeds as well, hence its own outcome.
    if (modem->error_code() == kModemPinRequired) {
      hooks_.ComponentError(std::string(texts::kPinLocked));
      return Attempt::PinLocked;
    }
    if (modem->error_code() == kModemPortInUse) {
      hooks_.Status(port + std::string(texts::kPortInUse));
      return Attempt::Failed;
    }
    return Unsuccessful(port, rate);
  }

  ProbeResult Probe(const std::string& port, int rate) const {
    return options_.probe ? options_.probe(port, rate) : ProbePort(port, rate, options_.answer_timeout);
  }

  // Asks the console holding port to let go (renewing the request while the
  // scan is on the port) and waits, bounded, until the port is free.
  bool ConsoleLetGo(const std::string& port) {
    // Without a request folder there is nobody to ask, and TryAt reports the port as in use
    // without waiting.
    if (options_.port_requests.empty()) return false;
    PortReleaseRequests requests(options_.port_requests);
    try {
      requests.Ask(port);
    } catch (const std::exception&) {
      return false;
    }
    hooks_.Status(port + std::string(texts::kAskingConsole));
    // The lock needs a full path: "ttyUSB0" becomes "/dev/ttyUSB0", while "/dev/ttyUSB0" stays as
    // it is.
    const std::string path = port.starts_with('/') ? port : "/dev/" + port;
    const auto give_up = std::chrono::steady_clock::now() + kPortReleaseWait;
    while (std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // Taken only to learn whether the port is free. It is local to one round, so it is gone
      // before TryAt probes again.
      PortLock lock;
      if (lock.acquire(path)) return true;
      // Failing for another reason than a holder will not be cured by waiting.
      if (!lock.busy()) return false;
    }
    return false;
  }

  Attempt Unsuccessful(const std::string& port, int rate) {
    hooks_.Status(port + std::string(texts::kBandrate) + std::to_string(rate) + std::string(texts::kTryingLower));
    return Attempt::Failed;
  }

  void Pause(std::chrono::milliseconds time) const {
    // A zero or negative time also skips options_.pause, so a replacement sees positive times
    // only.
    if (time.count() <= 0) return;
    if (options_.pause) {
      options_.pause(time);
    } else {
      std::this_thread::sleep_for(time);
    }
  }

  // The first four members are references, so the caller's objects must outlive the Scanner;
  // RunScan uses it as a temporary within one expression.
  const SerialSettings& working_;
  const ModemFactory& modems_;
  const ScanOptions& options_;
  ScanHooks& hooks_;
  ScanResult result_;
};

}  // namespace

std::string ModemLine(const FoundModem& modem) {
  return modem.manufacturer + " - " + modem.port + " @ " + std::to_string(modem.baud_rate) + " bandrate";
}

std::vector<std::string> ScanResult::ListLines() const {
  // Modem lines and port lines are not mixed: once one modem is found, the ports without one are
  // missing from the list.
  if (modems.empty()) return port_lines;
  std::vector<std::string> lines;
  for (const FoundModem& modem : modems) lines.push_back(ModemLine(modem));
  return lines;
}

ScanResult RunScan(const std::vector<std::string>& ports, const SerialSettings& working, const ModemFactory& modems,
                   const ScanOptions& options, ScanHooks& hooks) {
  return Scanner(working, modems, options, hooks).Run(ports);
}

}  // namespace zeb
