// The serial settings record the modem workers read, the choice lists the
// operator picks from, and the one interpretation of the five stored keys
// ("ComPort", "BandRate", "DataBits", "Parity", "StopBits" of "zebconf.ini")
// that every program shares.
//
// Every program writes the keys as values: the port name, the speed, the
// data bits, the parity word and the stop bits text. Reading accepts a value
// of the list; a whole number that is not one of the list's values is read
// as a list position, as older files stored them; anything else is no
// choice. So "9600" is the speed 9600, while "3" is the fourth speed. Where
// a value and an old position look alike ("4" data bits, "1" stop bit) the
// value wins.
//
// Plain functions on values; safe from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/program/refusal.h"

namespace zeb {

// What the modem workers use (held by the program, read by the workers).
struct SerialSettings {
  std::string port;           // e.g. "/dev/ttyUSB0", or "virtual"
  int baud_rate = 9600;
  int data_bits = 8;
  std::string parity = "N";   // first letter of the parity word
  std::string stop_bits = "1";
  friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};

inline constexpr std::array<std::string_view, 8> kSpeedChoices = {
    "9600", "14400", "19200", "28800", "38400", "56000", "57600", "115200"};
inline constexpr std::array<std::string_view, 5> kDataBitsChoices = {"4", "5", "6", "7", "8"};
inline constexpr std::array<std::string_view, 5> kParityChoices = {"None", "Odd", "Even", "Mark", "Space"};
inline constexpr std::array<std::string_view, 3> kStopBitsChoices = {"1", "1.5", "2"};

// The five keys as stored, raw text (empty when missing).
struct SerialKeyTexts {
  std::string com_port;   // "ComPort"
  std::string band_rate;  // "BandRate"
  std::string data_bits;  // "DataBits"
  std::string parity;     // "Parity"
  std::string stop_bits;  // "StopBits"
  friend bool operator==(const SerialKeyTexts&, const SerialKeyTexts&) = default;
};

// Positions chosen in each list; nullopt = no choice.
struct SerialChoices {
  std::optional<std::size_t> port;
  std::optional<std::size_t> speed;
  std::optional<std::size_t> data_bits;
  std::optional<std::size_t> parity;
  std::optional<std::size_t> stop_bits;
  friend bool operator==(const SerialChoices&, const SerialChoices&) = default;
};

// Reads one stored text against a list: a value of the list (surrounding
// blanks ignored, letter case ignored), else a whole number that is a
// position inside the list, else nullopt.
std::optional<std::size_t> read_list_choice(std::string_view raw, std::span<const std::string_view> list);
std::optional<std::size_t> read_list_choice(std::string_view raw, std::span<const std::string> list);

// Reads the five keys. ports is the sorted port list the operator sees
// (ListSerialPorts); a port stored as a position refers to it.
SerialChoices read_serial_choices(const SerialKeyTexts& stored, std::span<const std::string> ports);

// The texts to store for these choices (values; empty for no choice).
SerialKeyTexts serial_key_texts(const SerialChoices& choices, std::span<const std::string> ports);
// The texts to store for a record (the parity letter becomes its word).
SerialKeyTexts serial_key_texts(const SerialSettings& settings);

// The record for the choices: speed and data bits as numbers, parity as
// its first letter, stop bits as the text (empty when not chosen). nullopt
// when no port is chosen: the caller then changes nothing. Throws
// Refusal ("Number conversion error: ...") when a port is
// chosen but the speed or the data bits are not.
std::optional<SerialSettings> apply_serial_choices(const SerialChoices& choices, std::span<const std::string> ports);

// The framing the modem driver opens every serial port with. libgammu sets
// 8 data bits, no parity and 1 stop bit itself when it opens a port, and its
// AT connection has no setting for another framing, so the other values of
// the lists can be stored but never reach the modem.
inline constexpr int kModemDataBits = 8;
inline constexpr std::string_view kModemParity = "None";
inline constexpr std::string_view kModemStopBits = "1";
inline constexpr std::string_view kModemFramingOnly =
    "The modem driver always uses 8 data bits, no parity and 1 stop bit (8N1): "
    "choose DataBits 8, Parity None and StopBits 1";

// True when the chosen data bits, parity and stop bits are the driver's
// framing; a list without a choice does not count against it.
bool is_modem_framing(const SerialChoices& choices);

// The record as the driver runs it: the framing becomes the driver's.
SerialSettings with_modem_framing(SerialSettings settings);

}  // namespace zeb
