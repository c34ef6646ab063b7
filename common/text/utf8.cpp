/*
 * Packs code points into one to four bytes and unpacks them again, accepting only the shortest
 * form of each. IsValidUtf8 steps through a text by the lengths DecodeUtf8At returns.
 */
#include "common/text/utf8.h"

namespace zeb {
namespace {

// Continuation bytes have 10 as their top two bits and carry six bits of the code point.
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC gives E2 82 AC: the top four bits go in the lead byte, then six bits in each of the
    // next two.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t DecodeUtf8At(std::string_view text, std::size_t i, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  const std::size_t left = text.size() - i;
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  // C0 and C1 could only begin overlong forms, so starting at C2 spares this branch a range check.
  // The length is tested before at() reads further, here and below.
  if (b0 >= 0xC2 && b0 <= 0xDF && left >= 2 && IsContinuation(at(1))) {
    out = (char32_t(b0 & 0x1F) << 6) | (at(1) & 0x3F);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF && left >= 3 && IsContinuation(at(1)) && IsContinuation(at(2))) {
    const char32_t c = (char32_t(b0 & 0x0F) << 12) | (char32_t(at(1) & 0x3F) << 6) | (at(2) & 0x3F);
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return 0;  // overlong or surrogate
    out = c;
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && left >= 4 && IsContinuation(at(1)) && IsContinuation(at(2)) &&
      IsContinuation(at(3))) {
    const char32_t c = (char32_t(b0 & 0x07) << 18) | (char32_t(at(1) & 0x3F) << 12) |
                       (char32_t(at(2) & 0x3F) << 6) | (at(3) & 0x3F);
    // F4 90 80 80 would give 0x110000, just above the last code point.
    if (c < 0x10000 || c > 0x10FFFF) return 0;
    out = c;
    return 4;
  }
  // On failure out is left untouched, and the caller decides how far to skip.
  return 0;
}

bool IsValidUtf8(std::string_view text) {
  char32_t ignored = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = DecodeUtf8At(text, i, ignored);
    // A length of 0 must end the loop, as i would not move. An empty text is valid.
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace zeb
