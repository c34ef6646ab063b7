// UTF-8, the suite's text encoding in memory and in its own files: encoding
// one code point, decoding one sequence, and checking a whole text.
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zeb {

// Appends the UTF-8 form of code point c (REQUIRES: c <= 0x10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// Decodes the sequence that starts at text[i]: its length (1 to 4) with the
// code point in out, or 0 when the bytes there are not valid UTF-8 (overlong
// forms and surrogates included). REQUIRES: i < text.size().
std::size_t DecodeUtf8At(std::string_view text, std::size_t i, char32_t& out);

// True when the whole text is valid UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace zeb
