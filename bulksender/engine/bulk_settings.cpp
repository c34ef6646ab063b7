/*
 * Turns the stored serial texts into modem settings by way of the console's own choice lists: the
 * stored texts are matched to choices, and the choices are then applied to the same port list.
 */
#include "bulksender/engine/bulk_settings.h"

#include <algorithm>
#include <cctype>

#include "common/settings/settings.h"

namespace zeb {
namespace {

bool IsWholeNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

std::optional<SerialSettings> ReadBulkSerialSettings(const IniFile& zebconf, const PortLister& list_ports) {
  if (!zebconf.exists()) return std::nullopt;
  const std::optional<std::string> port = zebconf.read(setting::ComPort.section, setting::ComPort.name);
  if (!port || port->empty()) return std::nullopt;
  std::vector<std::string> ports = list_ports();
  // An unlisted name such as "COM7" is appended so that the matching below can find it. A text of
  // digits such as "9" may be a list position, so it is never added as a name.
  if (!IsWholeNumber(*port) && std::find(ports.begin(), ports.end(), *port) == ports.end()) ports.push_back(*port);
  const SerialKeyTexts stored{*port, ReadSetting(zebconf, setting::BandRate), ReadSetting(zebconf, setting::DataBits),
                              ReadSetting(zebconf, setting::Parity), ReadSetting(zebconf, setting::StopBits)};
  return apply_serial_choices(read_serial_choices(stored, ports), ports);
}

std::string ReadLeaveKeyword(const IniFile& zebconf) { return ReadSetting(zebconf, setting::LeaveGroup); }

}  // namespace zeb

