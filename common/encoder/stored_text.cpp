/*
 * Turns text into dash-joined decimal groups and back, four characters to a base-73 number. Both
 * directions rest on one character table: encoding uses its inverse, built at compile time, and
 * decoding indexes it directly. Decoding checks each group's range before splitting it into
 * digits, which keeps the table index in bounds.
 */
#include "common/encoder/stored_text.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>

namespace zeb {
namespace {

// The character map: the character with digit value v is kDigitChars[v - 1].
// Changing this table makes every stored number unreadable.
constexpr std::string_view kDigitChars =
    "Liq52uvwcbZjkSar-9IXD0?A*/CBPx8 O4QhmGRpeY.o17fFU&HngysT3dNMWVtEz6KJ\\l_:";
static_assert(kDigitChars.size() == 72);

// Inverts the map. Entries not filled in stay 0, which is how a character outside the set is
// recognised.
constexpr std::array<std::uint8_t, 256> MakeValueTable() {
  std::array<std::uint8_t, 256> values{};
  for (std::size_t i = 0; i < kDigitChars.size(); ++i) {
    values[static_cast<unsigned char>(kDigitChars[i])] = static_cast<std::uint8_t>(i + 1);
  }
  return values;
}
constexpr std::array<std::uint8_t, 256> kValueOf = MakeValueTable();

// A repeated character would overwrite its own entry, leaving fewer than 72 nonzero values.
constexpr bool IsOneToOne() {
  int count = 0;
  for (std::uint8_t v : kValueOf) count += v != 0;
  return count == 72;
}
static_assert(IsOneToOne(), "the character map repeats a character");

constexpr long kBase = 73;
constexpr std::array<long, 4> kPowers = {1, kBase, kBase * kBase, kBase * kBase * kBase};

int value_of(char c) { return kValueOf[static_cast<unsigned char>(c)]; }

// The cast keeps bytes from 0x80 up from counting as blank where char is signed.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

long parse_group(std::string_view group) {
  long v = 0;
  bool ok = !group.empty();
  for (char c : group) {
    // Tested before multiplying, so v cannot run away: 99999999999 is stopped at its tenth digit.
    if (c < '0' || c > '9' || v > 214748364) {  // beyond a 32-bit integer
      ok = false;
      break;
    }
    v = v * 10 + (c - '0');
  }
  if (!ok || v > 2147483647L) {
    throw ConversionError(fmt::format("'{}' is not a valid integer value", group));
  }
  if (v > kMaxStoredGroup) {
    throw ConversionError(
        fmt::format("'{}' is above the largest stored group {}", group, kMaxStoredGroup));
  }
  return v;
}

}  // namespace

bool IsStoredTextCharacter(char c) { return value_of(c) != 0; }

std::string EncodeStoredText(std::string_view text) {
  text = trim(text);
  while (!text.empty() && !IsStoredTextCharacter(text.front())) text.remove_prefix(1);
  std::string out;
  for (std::size_t start = 0; start < text.size(); start += 4) {
    const std::string_view group = text.substr(start, 4);
    long number = 0;
    // A character outside the set inside the text adds digit 0 and is lost on decoding. A short
    // last group is not padded.
    for (char c : group) number = number * kBase + value_of(c);
    if (!out.empty()) out += '-';
    out += std::to_string(number);
  }
  return out;
}

std::string DecodeStoredText(std::string_view stored) {
  std::string_view rest = trim(stored);
  std::string out;
  while (!rest.empty()) {
    // A "-" in the original text was encoded into a number, so a dash here can only separate
    // groups.
    const std::size_t dash = rest.find('-');
    const std::string_view group = trim(rest.substr(0, dash));
    rest = dash == std::string_view::npos ? std::string_view() : trim(rest.substr(dash + 1));
    long v = parse_group(group);
    // Highest power first; zero digits give no character. For 74, the powers 389017 and 5329 give
    // 0, then 73 and 1 give digit 1 each: two characters. The largest group gives 72 at most.
    for (int n = 3; n >= 0; --n) {
      const long d = v / kPowers[static_cast<std::size_t>(n)];
      if (d > 0) {
        out += kDigitChars[static_cast<std::size_t>(d - 1)];
        v -= d * kPowers[static_cast<std::size_t>(n)];
      }
    }
  }
  return out;
}

}  // namespace zeb
