/*
 * Converts between UTF-8 and code points without losing invalid bytes, and folds case one
 * character at a time, so folding keeps the length.
 */
#include "console/intake/wide_text.h"

#include "common/text/utf8.h"

namespace zeb {
namespace {

constexpr char32_t kEscapeBase = 0xDC00;  // U+DC80..U+DCFF stand for bytes 0x80..0xFF

// Code points U+DC80..U+DCFF stand for the invalid input bytes they carry.
void AppendWide(std::string& out, char32_t c) {
  if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF)
    out += static_cast<char>(c - kEscapeBase);
  else
    AppendUtf8(out, c);
}

}  // namespace

std::u32string ToWide(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const std::size_t n = DecodeUtf8At(utf8, i, c);
    if (n == 0) {
      // A stray byte 0xE9 becomes U+DCE9, and AppendWide turns it back into 0xE9. The unsigned
      // cast stops a negative char from spoiling the sum.
      out += kEscapeBase + static_cast<unsigned char>(utf8[i]);
      ++i;
    } else {
      out += c;
      i += n;
    }
  }
  return out;
}

std::string ToUtf8(std::u32string_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (char32_t c : wide) AppendWide(out, c);
  return out;
}

std::u32string Folded(std::u32string_view text) {
  std::u32string out(text);
  for (char32_t& c : out) c = FoldCase(c);
  return out;
}

}  // namespace zeb
