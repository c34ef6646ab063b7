// Conversions between this system's values and gammu's: gammu keeps texts
// as big-endian UTF-16 units ending in a zero unit, and times as calendar
// fields with a zone offset. Locale-independent (gammu's own helpers go
// through the C locale). Internal to the gammu modem; safe from any thread.
#pragma once

#include <gammu.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/loop/event_loop.h"

namespace zeb::gammu {

// Reads a zero-terminated gammu text as UTF-8.
std::string to_utf8(const unsigned char* text);
// Reads exactly units UTF-16 units; a zero unit among them is the character
// U+0000 (no terminator needed).
std::string to_utf8(const unsigned char* text, std::size_t units);

// UTF-8 as a gammu text with its terminating zero unit. Invalid UTF-8 bytes
// become U+FFFD.
std::vector<unsigned char> from_utf8(std::string_view text);

// Writes text into a fixed gammu field of capacity_bytes (terminator
// included). False when it does not fit; the field is then left empty.
bool copy_into_field(unsigned char* field, std::size_t capacity_bytes, std::string_view text);

// nullopt when the fields are not a valid calendar time.
std::optional<WallTime> to_wall_time(const GSM_DateTime& date_time);
// UTC fields, zone offset 0.
GSM_DateTime from_wall_time(WallTime time);

}  // namespace zeb::gammu
