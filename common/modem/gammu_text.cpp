/*
 * Converts between UTF-8 and gammu's big-endian UTF-16 byte arrays, and between gammu's calendar
 * fields and WallTime. Encoding goes through from_utf8, which copy_into_field also uses to measure
 * a text before writing it; the terminated form of to_utf8 counts units and leaves the decoding to
 * the counted form. Malformed text turns into U+FFFD rather than an error, while an invalid date
 * gives no value.
 */
#include "common/modem/gammu_text.h"

#include <chrono>
#include <cstring>

#include "common/text/utf8.h"

namespace zeb::gammu {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void append_unit(std::vector<unsigned char>& out, char16_t unit) {
  out.push_back(static_cast<unsigned char>(unit >> 8));
  out.push_back(static_cast<unsigned char>(unit & 0xFF));
}

// Decodes one code point at text[i], advancing i; invalid sequences give
// U+FFFD and skip one byte.
char32_t next_code_point(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
  // continuation byte or 0xFF matches no pattern and gets 0.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  // The mask strips the length bits. For C3 BC, 0xC3 & 0x1F is 3, and the loop makes (3 << 6) |
  // 0x3C = 0xFC.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Only the lead is skipped, so the byte that broke the sequence is read again as a possible
      // start.
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  // Smallest code point that needs each length, indexed by length; C0 80 decodes to 0, below 0x80,
  // and is rejected as overlong.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  i += length;
  if (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
  return c;
}

}  // namespace

std::string to_utf8(const unsigned char* text) {
  if (text == nullptr) return {};
  std::size_t units = 0;
  while (text[2 * units] != 0 || text[2 * units + 1] != 0) ++units;
  return to_utf8(text, units);
}

std::string to_utf8(const unsigned char* text, std::size_t units) {
  std::string out;
  if (text == nullptr) return out;
  for (std::size_t i = 0; i < units; ++i) {
    char16_t unit = static_cast<char16_t>((text[2 * i] << 8) | text[2 * i + 1]);
    // The i + 1 check keeps a high surrogate at the very end from reading past the text.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      char16_t low = static_cast<char16_t>((text[2 * i + 2] << 8) | text[2 * i + 3]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    // A surrogate without its partner has no valid UTF-8 form.
    AppendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : unit);
  }
  return out;
}

std::vector<unsigned char> from_utf8(std::string_view text) {
  std::vector<unsigned char> out;
  // One input byte yields at most one unit, so this bound, with the terminator, avoids
  // reallocation.
  out.reserve(text.size() * 2 + 2);
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = next_code_point(text, i);
    if (c >= 0x10000) {
      c -= 0x10000;
      append_unit(out, static_cast<char16_t>(0xD800 + (c >> 10)));
      append_unit(out, static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      append_unit(out, static_cast<char16_t>(c));
    }
  }
  append_unit(out, 0);
  return out;
}

bool copy_into_field(unsigned char* field, std::size_t capacity_bytes, std::string_view text) {
  std::vector<unsigned char> encoded = from_utf8(text);
  if (encoded.size() > capacity_bytes) {
    // Needs a capacity of at least two bytes.
    field[0] = field[1] = 0;
    return false;
  }
  std::memcpy(field, encoded.data(), encoded.size());
  return true;
}

std::optional<WallTime> to_wall_time(const GSM_DateTime& dt) {
  using namespace std::chrono;
  year_month_day date{year(dt.Year), month(static_cast<unsigned>(dt.Month)), day(static_cast<unsigned>(dt.Day))};
  if (dt.Year < 1970 || !date.ok()) return std::nullopt;
  // Second 60 is let through for leap seconds and rolls into the next minute.
  if (dt.Hour < 0 || dt.Hour > 23 || dt.Minute < 0 || dt.Minute > 59 || dt.Second < 0 || dt.Second > 60) {
    return std::nullopt;
  }
  auto local = sys_days(date) + hours(dt.Hour) + minutes(dt.Minute) + seconds(dt.Second);
  // Timezone counts seconds east of UTC, so it is subtracted: 12:30:05 at 3600 is 11:30:05 UTC.
  return time_point_cast<WallTime::duration>(local - seconds(dt.Timezone));
}

GSM_DateTime from_wall_time(WallTime time) {
  using namespace std::chrono;
  // floor rounds down even before 1970, which keeps the time of day non-negative.
  auto day_start = floor<days>(time);
  year_month_day date{day_start};
  hh_mm_ss clock{floor<seconds>(time - day_start)};
  GSM_DateTime dt{};
  dt.Year = static_cast<int>(date.year());
  dt.Month = static_cast<int>(static_cast<unsigned>(date.month()));
  dt.Day = static_cast<int>(static_cast<unsigned>(date.day()));
  dt.Hour = static_cast<int>(clock.hours().count());
  dt.Minute = static_cast<int>(clock.minutes().count());
  dt.Second = static_cast<int>(clock.seconds().count());
  dt.Timezone = 0;
  return dt;
}

}  // namespace zeb::gammu
