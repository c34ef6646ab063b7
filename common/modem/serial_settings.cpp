#include "common/modem/serial_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace zeb {
namespace {

std::string_view trim(std::string_view text) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Takes digits and nothing else: "12x" stops before the end, "-1" has a sign an unsigned number
// does not accept, and a number too large reports an error, so all of them give nullopt.
std::optional<std::size_t> whole_number(std::string_view text) {
  std::size_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Tries the text as an entry first and as a zero-based position last, so a number that is itself
// an entry is never taken for a position. In a list of "7" and "8", the text "8" gives position 1
// by its text, "1" gives position 1 as a number, and "2" gives nullopt.
template <typename List>
std::optional<std::size_t> read_choice(std::string_view raw, const List& list) {
  std::string_view text = trim(raw);
  if (text.empty()) return std::nullopt;
  // An exact match first, so names differing only in case stay apart.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (std::string_view(list[i]) == text) return i;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (equal_ignoring_case(list[i], text)) return i;
  }
  auto position = whole_number(text);
  if (position && *position < list.size()) return position;
  return std::nullopt;
}

// An empty choice or one past the end gives an empty text, which read_choice turns back into an
// empty choice.
template <typename List>
std::string value_of(const std::optional<std::size_t>& choice, const List& list) {
  if (!choice || *choice >= list.size()) return {};
  return std::string(list[*choice]);
}

}  // namespace

std::optional<std::size_t> read_list_choice(std::string_view raw, std::span<const std::string_view> list) {
  return read_choice(raw, list);
}

std::optional<std::size_t> read_list_choice(std::string_view raw, std::span<const std::string> list) {
  return read_choice(raw, list);
}

// Each key is read on its own, so one unusable text leaves the other choices intact.
SerialChoices read_serial_choices(const SerialKeyTexts& stored, std::span<const std::string> ports) {
  return SerialChoices{
      .port = read_choice(stored.com_port, ports),
      .speed = read_choice(stored.band_rate, kSpeedChoices),
      .data_bits = read_choice(stored.data_bits, kDataBitsChoices),
      .parity = read_choice(stored.parity, kParityChoices),
      .stop_bits = read_choice(stored.stop_bits, kStopBitsChoices),
  };
}

SerialKeyTexts serial_key_texts(const SerialChoices& choices, std::span<const std::string> ports) {
  return SerialKeyTexts{
      .com_port = value_of(choices.port, ports),
      .band_rate = value_of(choices.speed, kSpeedChoices),
      .data_bits = value_of(choices.data_bits, kDataBitsChoices),
      .parity = value_of(choices.parity, kParityChoices),
      .stop_bits = value_of(choices.stop_bits, kStopBitsChoices),
  };
}

SerialKeyTexts serial_key_texts(const SerialSettings& settings) {
  std::string parity_word = settings.parity;
  for (std::string_view word : kParityChoices) {
    // Matches a one-letter parity to the list word that starts with it, as "n" would match "None".
    // A longer parity differs in length from the single letter, so it is kept as it stands, and so
    // is a letter that no word starts with.
    if (!settings.parity.empty() && equal_ignoring_case(word.substr(0, 1), settings.parity)) {
      parity_word = std::string(word);
    }
  }
  return SerialKeyTexts{
      .com_port = settings.port,
      .band_rate = std::to_string(settings.baud_rate),
      .data_bits = std::to_string(settings.data_bits),
      .parity = parity_word,
      .stop_bits = settings.stop_bits,
  };
}

std::optional<SerialSettings> apply_serial_choices(const SerialChoices& choices, std::span<const std::string> ports) {
  if (!choices.port || *choices.port >= ports.size()) return std::nullopt;
  if (!choices.speed || *choices.speed >= kSpeedChoices.size()) {
    throw Refusal("Number conversion error: no speed (baud rate) is chosen", 400);
  }
  if (!choices.data_bits || *choices.data_bits >= kDataBitsChoices.size()) {
    throw Refusal("Number conversion error: no data bits are chosen", 400);
  }
  SerialSettings settings;
  settings.port = ports[*choices.port];
  settings.baud_rate = static_cast<int>(*whole_number(kSpeedChoices[*choices.speed]));
  settings.data_bits = static_cast<int>(*whole_number(kDataBitsChoices[*choices.data_bits]));
  settings.parity = value_of(choices.parity, kParityChoices).substr(0, 1);
  settings.stop_bits = value_of(choices.stop_bits, kStopBitsChoices);
  return settings;
}

bool is_modem_framing(const SerialChoices& choices) {
  auto is = [](const std::optional<std::size_t>& choice, const auto& list, std::string_view value) {
    // An unchosen value does not count against the framing, but a position outside the list does,
    // since value_of makes it an empty text that differs from the expected one.
    return !choice || value_of(choice, list) == value;
  };
  return is(choices.data_bits, kDataBitsChoices, std::to_string(kModemDataBits)) &&
         is(choices.parity, kParityChoices, kModemParity) && is(choices.stop_bits, kStopBitsChoices, kModemStopBits);
}

// Port and speed pass through unchanged. Parity is cut to its first letter to match what
// apply_serial_choices stores, whereas is_modem_framing compares the whole word from the list.
SerialSettings with_modem_framing(SerialSettings settings) {
  settings.data_bits = kModemDataBits;
  settings.parity = std::string(kModemParity.substr(0, 1));
  settings.stop_bits = std::string(kModemStopBits);
  return settings;
}

}  // namespace zeb
