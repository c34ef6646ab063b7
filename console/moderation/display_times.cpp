/*
 * Turns picker positions into durations. The interval position is looked up as seconds and scaled
 * to milliseconds, while the quick display position indexes a table kept here.
 */
#include "console/moderation/display_times.h"

#include <array>

#include "common/settings/list_positions.h"

namespace zeb {
namespace {

constexpr Millis kIntervalWhenNothingSelected{5000};
constexpr Millis kIntervalForZero{500};
constexpr Millis kQuickTimeWhenNothingSelected{30000};
// Entry i is the duration of item i in QuickDisplayTimeList, so the two must change together:
// index 3 is "1 Min" and 60000.
constexpr std::array<long, 9> kQuickTimesMs = {10000, 20000, 30000, 60000, 120000, 180000, 240000, 300000, 600000};

}  // namespace

Millis MessageDisplayInterval(int position) {
  const std::optional<int> seconds = MessageIntervalSeconds(position);
  if (!seconds) return kIntervalWhenNothingSelected;
  if (*seconds == 0) return kIntervalForZero;
  return Millis(*seconds * 1000L);
}

const std::vector<std::string>& QuickDisplayTimeList() {
  static const std::vector<std::string> list = {"10 Sec",  "20 Sec",  "30 Sec",  "1 Min",  "2 Mins",
                                                "3 Mins", "4 Mins", "5 Mins", "10 Mins"};
  return list;
}

Millis QuickDisplayTimeAt(std::optional<int> position) {
  // The range check must come before the index below: position 8 gives 600000, position 9 falls
  // back to 30000.
  if (!position || !ListSelection(*position, static_cast<int>(kQuickTimesMs.size())))
    return kQuickTimeWhenNothingSelected;
  return Millis(kQuickTimesMs[static_cast<std::size_t>(*position)]);
}

}  // namespace zeb
