/*
 * Converts text between UTF-8 and single-byte Windows-1252. Both directions share one table for
 * the bytes 0x80 to 0x9F, searched by value one way and indexed the other; elsewhere byte and code
 * point are equal. Malformed or unrepresentable input becomes '?' on the way to Windows-1252.
 */
#include "common/text/code_page.h"

#include <cstdint>

#include "common/text/utf8.h"

namespace zeb {
namespace {

// Unicode code points of the bytes 0x80-0x9F; 0 marks the unassigned ones.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ToWindows1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  // The five unassigned bytes carry the control characters of their value.
  if (cp >= 0x80 && cp < 0xA0 && kHighControls[cp - 0x80] == 0) return static_cast<char>(cp);
  // cp is at least 0x80 here, so the 0 entries cannot match. U+20AC is found at index 0 and gives
  // byte 0x80.
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}


}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    // The bounds check comes before the loop reads any following byte.
    bool valid = length > 0 && i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        // For E2 82 AC, cp goes from 0x02 to 0x82 to 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
      }
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back('?');
      // Skipping one byte, not the claimed length, keeps a valid character right after a broken
      // lead from being swallowed.
      ++i;
      continue;
    }
    out.push_back(ToWindows1252(cp));
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::string Windows1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (const char c : cp1252) {
    const auto byte = static_cast<std::uint8_t>(c);
    char32_t cp = byte;
    // An unassigned byte such as 0x81 stays U+0081, which ToWindows1252 maps back to the same
    // byte.
    if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0) cp = kHighControls[byte - 0x80];
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace zeb
