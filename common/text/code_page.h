// Conversion between UTF-8 (what the suite keeps in memory and in its own
// files) and Windows-1252, the 8-bit code page that some outside players read.
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

// Characters that Windows-1252 cannot hold, and malformed UTF-8 bytes,
// become '?', as Windows' own conversion does.
std::string Utf8ToWindows1252(std::string_view utf8);

// Every byte maps to a character; the five unassigned bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same value.
std::string Windows1252ToUtf8(std::string_view cp1252);

}  // namespace zeb
