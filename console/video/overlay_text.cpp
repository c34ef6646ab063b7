/*
 * Prepares what the video overlay shows and how: the text of the displayed messages, the list of
 * font sizes, the width and the colours. The functions keep no state between calls apart from the
 * size list, which is built once. Colours go both ways between the settings form (a name or a
 * number with blue in the high byte) and CSS "#rrggbb"; both directions share the name table and
 * SwapRedBlue.
 */
#include "console/video/overlay_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace zeb {
namespace {

// The named colours of the settings file, as 0xRRGGBB.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 20> kNamedColours{{
    {"clBlack", 0x000000},  {"clMaroon", 0x800000}, {"clGreen", 0x008000},     {"clOlive", 0x808000},
    {"clNavy", 0x000080},   {"clPurple", 0x800080}, {"clTeal", 0x008080},      {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0xFF0000},    {"clLime", 0x00FF00},      {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},     {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4},
}};

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char above 127 may have,
           // hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Css(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

// A stored colour number is 0x00BBGGRR.
std::uint32_t SwapRedBlue(std::uint32_t value) {
  // Swapping twice gives the colour back, so the same function serves both directions. Bits above
  // the low 24 are dropped.
  return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

}  // namespace

std::string OverlayText(const DisplayedMessages& displayed, int count) {
  std::string text;
  // Entries count from 1. A count above kCapacity is cut to it, and zero or less gives an empty
  // text.
  for (int k = 1; k <= std::min(count, DisplayedMessages::kCapacity); ++k) {
    const TMessages& entry = displayed.entry(k);
    text += entry.User.empty() ? entry.Msg : entry.User + ": " + entry.Msg;
    text += "\n\r\n\r";
  }
  return text;
}

// Positions 0 to 14 hold sizes 8 to 22, 15 to 21 the seven listed ones, and 22 to 42 the even
// sizes from 40 to 80. A position is an index into this list, so inserting a size shifts the
// meaning of those after it.
const std::vector<int>& OverlayFontSizes() {
  static const std::vector<int> sizes = [] {
    std::vector<int> list;
    for (int size = 8; size <= 22; ++size) list.push_back(size);
    for (int size : {24, 26, 28, 30, 32, 36, 38}) list.push_back(size);
    for (int size = 40; size <= 80; size += 2) list.push_back(size);
    return list;
  }();
  return sizes;
}

int OverlayFontSize(int position) {
  const std::vector<int>& sizes = OverlayFontSizes();
  // A position outside the list falls back to 8, which is size 16.
  if (position < 0 || position >= static_cast<int>(sizes.size())) position = 8;
  return sizes[static_cast<std::size_t>(position)];
}

int CutOverlayWidth(std::string_view text, int video_width) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text that is not wholly a number, or that overflows int, counts as 0.
  if (error != std::errc() || end != text.data() + text.size()) value = 0;
  // The inner max keeps the upper bound from falling below 0, which clamp requires. With a video
  // 640 wide, "700" gives 640 and "-5" gives 0.
  return std::clamp(value, 0, std::max(video_width, 0));
}

// Names match in any letter case; otherwise the text is read as decimal, or as hexadecimal after
// "$". Both "255" and "$000000FF" are red and give "#ff0000".
std::optional<std::string> ColourToCss(std::string_view stored) {
  for (const auto& [name, rgb] : kNamedColours)
    if (EqualNoCase(stored, name)) return Css(rgb);
  std::uint32_t value = 0;
  std::string_view digits = stored;
  int base = 10;
  if (!digits.empty() && digits.front() == '$') {
    digits.remove_prefix(1);
    base = 16;
  }
  if (digits.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // A number with anything in its top byte is no plain colour and gives nullopt, as do trailing
  // characters, a minus sign and an unknown name.
  if (error != std::errc() || end != digits.data() + digits.size() || value > 0xFFFFFF) return std::nullopt;
  return Css(SwapRedBlue(value));
}

std::optional<std::string> CssToColour(std::string_view css) {
  if (css.size() != 7 || css.front() != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  const auto [end, error] = std::from_chars(css.data() + 1, css.data() + 7, rgb, 16);
  if (error != std::errc() || end != css.data() + 7) return std::nullopt;
  // A colour with a name is stored by it: "#0000ff" becomes "clBlue". Others become numbers:
  // "#123456" becomes "$00563412".
  for (const auto& [name, value] : kNamedColours)
    if (value == rgb) return std::string(name);
  // Holds "$00", six digits and the terminating zero exactly.
  char text[10];
  std::snprintf(text, sizeof text, "$00%06X", static_cast<unsigned>(SwapRedBlue(rgb)));
  return text;
}

}  // namespace zeb
