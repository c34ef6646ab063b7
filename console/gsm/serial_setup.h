// The serial settings of the System Setup panel: the port list, the five
// choices (port, speed, data bits, parity, stop bits), the venue number
// field and the "Disable PIN status check" box. ApplySerialSettings turns
// the choices into the record the modem workers read and starts polling;
// "Save Settings" writes the values (not list positions) into
// "zebconf.ini", so every program of the suite reads the same port.
//
// The chosen port stays chosen while it is missing (a modem unplugged for a
// moment, or a by-id link between replugs): it stays in the list, shown as
// not present, and polling goes on trying it. Besides the listed ports the
// operator may name any path that is a terminal device (a pty, a link of
// their own). Only the framing the modem driver uses (8N1) is taken.
//
// REQUIRES: loop thread.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/modem/serial_settings.h"
#include "console/core/console_context.h"
#include "console/gsm/gsm_link.h"

namespace zeb {

// What the panel shows and sends: each choice as its value ("" = none).
struct SerialForm {
  std::string port, speed, data_bits, parity, stop_bits;
  std::string number;  // the venue number field
  bool pin_check = false;
};

// One entry of the port list as the panel shows it.
struct PortEntry {
  std::string name;
  bool present = true;  // false: the chosen port, missing for now
  std::string device;   // for a link, the device it names now
};

class SerialSetup {
 public:
  using PortLister = std::function<std::vector<std::string>()>;

  // list_ports: the machine's serial ports with "virtual" (list_serial_ports
  // when empty).
  SerialSetup(ConsoleContext& ctx, GsmLink& link, PortLister list_ports = {});
  SerialSetup(const SerialSetup&) = delete;
  SerialSetup& operator=(const SerialSetup&) = delete;

  // FillPortList: replaces the port list (sorted without regard to case).
  // The chosen port stays chosen and listed, present or not.
  void FillPortList();
  // Selects the stored keys in the lists (values, or positions as older
  // files hold them) and takes the venue number and the PIN box. A stored
  // port name that is not listed is added to the list and chosen. A stored
  // framing other than the driver's is shown as the driver's (which is what
  // runs); unused_framing() names what was stored.
  void LoadChoices();

  // Copies the chosen values into the workers' record and starts polling
  // when a port is chosen; changes nothing when none is. The record gets
  // the driver's framing, whatever is stored. Throws Refusal
  // ("Number conversion error: ...") when a port is chosen but no speed or
  // no data bits.
  void ApplySerialSettings();

  // True when the port is listed or is a path to a terminal device.
  bool KnowsPort(const std::string& port) const;

  // Takes the panel's choices without saving them. Throws Refusal
  // for a value that is in none of the lists (a port: neither listed nor a
  // terminal device) and for a framing other than the driver's.
  void SetForm(const SerialForm& form);
  // "Save Settings": takes the form, writes RunConf false, the five values,
  // Number (trimmed) and PinCheck, then ApplySerialSettings. Throws
  // Refusal for bad input (nothing is written then),
  // Refusal from ApplySerialSettings, FileError when the file
  // cannot be written.
  void SaveSettings(const SerialForm& form);

  // True when a port is chosen and it is one of the listed ports.
  bool port_chosen() const { return choices_.port.has_value() && *choices_.port < ports_.size(); }
  SerialForm form() const;
  const std::vector<std::string>& ports() const { return ports_; }
  std::vector<PortEntry> port_entries() const;
  // The stored framing values that do not run ("DataBits 4, Parity Even"),
  // until a save stores the driver's; empty when there are none.
  const std::string& unused_framing() const { return unused_framing_; }
  const SerialChoices& choices() const { return choices_; }

 private:
  ConsoleContext& ctx_;
  GsmLink& link_;
  // Chooses the driver's data bits, parity and stop bits where another
  // value is chosen, and notes the other values.
  void ShowDriverFraming();
  // Adds a port that is not listed (the chosen one, a named path); returns its position.
  std::size_t AddPort(const std::string& port);

  PortLister list_ports_;
  std::vector<std::string> listed_;  // what the last listing found
  std::vector<std::string> ports_;   // listed_ with the ports added to it
  SerialChoices choices_;
  std::string unused_framing_;
};

// The venue number field's key filter: the letters A-Z and a-z cannot be
// typed; every other key passes.
bool VenueNumberKeyAllowed(char32_t key);
// The field's text with every letter A-Z a-z taken out (what typing the
// text key by key leaves).
std::string FilterVenueNumber(std::string_view typed);

}  // namespace zeb
