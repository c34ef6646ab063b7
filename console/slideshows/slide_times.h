// The time table of the slideshow pickers ("Display Time" and "Interval
// Time"): slideshow files store the picker's index into it.
#pragma once

#include <array>
#include <string_view>

#include "common/loop/event_loop.h"

namespace zeb {

struct SlideTime {
  std::string_view caption;
  Millis time;
};

inline constexpr std::array<SlideTime, 14> kSlideTimes{{
    {"5 (Secs)", Millis(5000)},   {"10 (Secs)", Millis(10000)}, {"15 (Secs)", Millis(15000)},
    {"20 (Secs)", Millis(20000)}, {"25 (Secs)", Millis(25000)}, {"30 (Secs)", Millis(30000)},
    {"35 (Secs)", Millis(35000)}, {"40 (Secs)", Millis(40000)}, {"45 (Secs)", Millis(45000)},
    {"50 (Secs)", Millis(50000)}, {"55 (Secs)", Millis(55000)}, {"1 (min)", Millis(60000)},
    {"2 (min)", Millis(120000)},  {"5 (min)", Millis(300000)},
}};

// Where the creator's pickers start: "15 (Secs)".
inline constexpr int kDefaultSlideTimeIndex = 2;

// An index from a file written by hand may lie outside the table: it is
// taken as the nearest end.
inline constexpr int ClampSlideTimeIndex(int index) {
  return index < 0 ? 0 : index >= static_cast<int>(kSlideTimes.size()) ? static_cast<int>(kSlideTimes.size()) - 1 : index;
}
inline constexpr Millis SlideTimeAt(int index) { return kSlideTimes[static_cast<std::size_t>(ClampSlideTimeIndex(index))].time; }

}  // namespace zeb
