/*
 * Holds the panel's serial choices as positions in value lists and moves them between the stored
 * settings, the form and the modem link. Stored keys come in through LoadChoices, the panel's
 * values through SetForm; ApplySerialSettings turns either into the link's record and starts
 * polling. The port's position counts in ports_, which grows and is sorted again, so each change
 * of that list must look the chosen port up again by name. FillPortList has to run before
 * LoadChoices, which resolves the stored port against the list.
 */
#include "console/gsm/serial_setup.h"

#include <algorithm>

#include "common/modem/serial_ports.h"
#include "common/settings/settings.h"

namespace zeb {
namespace {

std::string Trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// A value the page sent: exactly one of the list's values, or "" for none.
template <typename List>
std::optional<std::size_t> FormChoice(const std::string& value, const List& list, const char* what) {
  if (value.empty()) return std::nullopt;
  // Only the exact text counts here; a list position, which LoadChoices still understands, is
  // refused unless it is also a value.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (std::string_view(list[i]) == value) return i;
  }
  throw Refusal("\"" + value + "\" is not a " + what + " of the list", 400);
}

// Gives "" both for no choice and for a position beyond the list, so callers need no range check
// of their own.
template <typename List>
std::string ValueOf(const std::optional<std::size_t>& choice, const List& list) {
  return choice && *choice < list.size() ? std::string(list[*choice]) : std::string();
}

}  // namespace

bool VenueNumberKeyAllowed(char32_t key) { return !((key >= U'A' && key <= U'Z') || (key >= U'a' && key <= U'z')); }

std::string FilterVenueNumber(std::string_view typed) {
  std::string kept;
  for (char c : typed) {
    // The cast keeps bytes from 0x80 up from turning negative and then into huge key codes; they
    // pass the filter as they are.
    if (VenueNumberKeyAllowed(static_cast<unsigned char>(c))) kept.push_back(c);
  }
  return kept;
}

SerialSetup::SerialSetup(ConsoleContext& ctx, GsmLink& link, PortLister list_ports)
    : ctx_(ctx), link_(link), list_ports_(std::move(list_ports)) {
  if (!list_ports_) list_ports_ = [] { return list_serial_ports(); };
}

// The chosen name is read before the list changes, since its position may shift: COM3 is 1 in
// COM10, COM3, virtual, but 2 once COM1 is listed too.
void SerialSetup::FillPortList() {
  const std::string chosen = ValueOf(choices_.port, ports_);
  listed_ = sort_port_names(list_ports_());
  ports_ = listed_;
  // The old position means nothing in the new list; cleared, it cannot make AddPort look up a
  // wrong name.
  choices_.port.reset();
  if (!chosen.empty()) choices_.port = AddPort(chosen);
}

// Adding a listed port changes nothing and returns its position, so no name gets in twice this
// way.
std::size_t SerialSetup::AddPort(const std::string& port) {
  auto position_of = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(ports_.begin(), ports_.end(), name) - ports_.begin());
  };
  if (position_of(port) < ports_.size()) return position_of(port);
  // The list stays sorted; the port chosen so far stays chosen.
  const std::string chosen = ValueOf(choices_.port, ports_);
  ports_.push_back(port);
  ports_ = sort_port_names(std::move(ports_));
  if (!chosen.empty()) choices_.port = position_of(chosen);
  return position_of(port);
}

void SerialSetup::LoadChoices() {
  const SetupSettings& setup = ctx_.settings.setup;
  // A name, not an old list position: it stays chosen while it is missing.
  const std::string stored_port = Trim(setup.ComPort);
  // Digits alone are an old list position, as in "1", and must not be added to the list as a port
  // name.
  const bool is_position = !stored_port.empty() && stored_port.find_first_not_of("0123456789") == std::string::npos;
  // Added before the choices are read, so that the name is found in ports_ below.
  if (!stored_port.empty() && !is_position && !read_list_choice(stored_port, ports_)) AddPort(stored_port);
  choices_ = read_serial_choices(
      SerialKeyTexts{setup.ComPort, setup.BandRate, setup.DataBits, setup.Parity, setup.StopBits}, ports_);
  ShowDriverFraming();
}

// A choice that is none stays none. With DataBits 4, Parity Even and StopBits 1 chosen, the first
// two are replaced and noted as "DataBits 4, Parity Even"; the third already matches the driver.
void SerialSetup::ShowDriverFraming() {
  std::vector<std::string> unused;
  auto replace = [&](std::optional<std::size_t>& choice, const auto& list, std::string_view driver, const char* name) {
    if (!choice || ValueOf(choice, list) == driver) return;
    unused.push_back(std::string(name) + " " + ValueOf(choice, list));
    choice = static_cast<std::size_t>(std::find(list.begin(), list.end(), driver) - list.begin());
  };
  replace(choices_.data_bits, kDataBitsChoices, std::to_string(kModemDataBits), "DataBits");
  replace(choices_.parity, kParityChoices, kModemParity, "Parity");
  replace(choices_.stop_bits, kStopBitsChoices, kModemStopBits, "StopBits");
  unused_framing_.clear();
  for (const std::string& part : unused) unused_framing_ += (unused_framing_.empty() ? "" : ", ") + part;
}

// The record is set before polling starts, so the first poll already has the new port. If the
// conversion throws, the link keeps its old record.
void SerialSetup::ApplySerialSettings() {
  std::optional<SerialSettings> record = apply_serial_choices(choices_, ports_);
  if (!record) return;
  link_.set_serial(with_modem_framing(std::move(*record)));
  link_.StartPolling();
}

// A listed name passes without a look at the device, which lets a chosen port be saved while it is
// unplugged. Any other name must be a full path to a terminal that exists now.
bool SerialSetup::KnowsPort(const std::string& port) const {
  if (std::find(ports_.begin(), ports_.end(), port) != ports_.end()) return true;
  return port.starts_with('/') && is_terminal_device(port);
}

std::vector<PortEntry> SerialSetup::port_entries() const {
  std::vector<PortEntry> entries;
  for (const std::string& name : ports_) {
    // An added path is in ports_ but perhaps not in listed_, so its presence is tested on the
    // device at each call.
    const bool listed = std::find(listed_.begin(), listed_.end(), name) != listed_.end();
    entries.push_back({.name = name,
                       .present = listed || (name.starts_with('/') && is_terminal_device(name)),
                       .device = serial_link_target(name).value_or("")});
  }
  return entries;
}

// The choices are gathered in a local and stored last, and the port joins the list only after
// every check, so a refused form leaves both list and choices as they were.
void SerialSetup::SetForm(const SerialForm& form) {
  if (!form.port.empty() && !KnowsPort(form.port)) {
    throw Refusal("\"" + form.port + "\" is not a serial port: " +
                      (form.port.starts_with('/') ? "no terminal device is there" : "it is not in the list"),
                  400);
  }
  SerialChoices choices;
  choices.speed = FormChoice(form.speed, kSpeedChoices, "speed");
  choices.data_bits = FormChoice(form.data_bits, kDataBitsChoices, "data bits value");
  choices.parity = FormChoice(form.parity, kParityChoices, "parity");
  choices.stop_bits = FormChoice(form.stop_bits, kStopBitsChoices, "stop bits value");
  if (!is_modem_framing(choices)) throw Refusal(std::string(kModemFramingOnly), 400);
  if (!form.port.empty()) choices.port = AddPort(form.port);
  choices_ = choices;
}

void SerialSetup::SaveSettings(const SerialForm& form) {
  const std::string number = Trim(form.number);
  if (FilterVenueNumber(number) != number) throw Refusal("The venue number cannot hold letters", 400);
  // Trim has already removed line breaks at the ends, so this refuses only one inside the number.
  if (number.find_first_of("\r\n") != std::string::npos) throw Refusal("The venue number must be one line", 400);
  SetForm(form);

  SetupSettings& setup = ctx_.settings.setup;
  const SerialKeyTexts values = serial_key_texts(choices_, ports_);
  // SetForm has let only the driver's framing through, so no differing value is left to report.
  unused_framing_.clear();
  // Each value goes to the file before the copy in memory, so a write that throws leaves that copy
  // unchanged.
  WriteSetting(ctx_.zebconf, setting::RunConf, false);
  setup.RunConf = false;
  WriteSerialSettingTexts(ctx_.zebconf, {values.com_port, values.band_rate, values.data_bits, values.parity,
                                         values.stop_bits});
  setup.ComPort = values.com_port;
  setup.BandRate = values.band_rate;
  setup.DataBits = values.data_bits;
  setup.Parity = values.parity;
  setup.StopBits = values.stop_bits;
  WriteSetting(ctx_.zebconf, setting::Number, number);
  setup.Number = number;
  WriteSetting(ctx_.zebconf, setting::PinCheck, form.pin_check);
  setup.PinCheck = form.pin_check;
  ApplySerialSettings();
}

SerialForm SerialSetup::form() const {
  return SerialForm{
      .port = ValueOf(choices_.port, ports_),
      .speed = ValueOf(choices_.speed, kSpeedChoices),
      .data_bits = ValueOf(choices_.data_bits, kDataBitsChoices),
      .parity = ValueOf(choices_.parity, kParityChoices),
      .stop_bits = ValueOf(choices_.stop_bits, kStopBitsChoices),
      .number = ctx_.settings.setup.Number,
      .pin_check = ctx_.settings.setup.PinCheck,
  };
}

}  // namespace zeb
