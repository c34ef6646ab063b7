// Texts as sequences of characters (code points) rather than UTF-8 bytes,
// for the intake's rules that count characters or compare without regard to
// case. The conversion is lossless: a byte that is not valid UTF-8 becomes
// U+DC80 + byte on the way in and the same byte on the way out, so a text
// the modem or a page sent comes back exactly as it was.
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

std::u32string ToWide(std::string_view utf8);
std::string ToUtf8(std::u32string_view wide);

// Case folding for the comparisons "without regard to case": ASCII and the
// Latin-1 letters (À..Þ to à..þ, except ×) map to lower case; every other
// character stays itself.
constexpr char32_t FoldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

std::u32string Folded(std::u32string_view text);
inline std::u32string FoldedWide(std::string_view utf8) { return Folded(ToWide(utf8)); }

}  // namespace zeb
