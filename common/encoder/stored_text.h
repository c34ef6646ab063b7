// The stored form of a guest's phone number: every table keeps numbers only
// in this form and every program of the suite must use the same character
// map, or stored numbers cannot be read back.
//
// The text (after trimming and dropping leading characters outside the set,
// such as "+") is cut into groups of four characters; each group becomes one
// base-73 number (first character most significant, digit values 1..72 from
// the character map, 0 for a character outside the set) written in decimal,
// and the groups are joined by "-".
//
// Pure functions; safe from any thread.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zeb {

// A stored form that cannot be decoded, e.g. "DJ" or the empty group in
// "1--2". The message names the offending group:
// "'DJ' is not a valid integer value".
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest value of one group (73^4 - 1).
inline constexpr long kMaxStoredGroup = 28398240;

// Never fails; text without any character of the set gives "".
std::string EncodeStoredText(std::string_view text);

// Throws ConversionError when a group is not a whole number, or is above
// kMaxStoredGroup (its first digit would have no character).
std::string DecodeStoredText(std::string_view stored);

// True when c belongs to the encoder's 72-character set.
bool IsStoredTextCharacter(char c);

}  // namespace zeb
