// The two pickers that set the pace of the screen: the message display
// interval ("MSGInterval", positions of "0", "5", ... "60" seconds) and the
// display time of timed screens (quick images, voting screens). Pure
// functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/loop/event_loop.h"

namespace zeb {

// Milliseconds between rotation steps for an interval picker position:
// "0" gives 500 (not 0, which would stop the timer), "n" gives n * 1000, and a
// position outside the list (nothing selected) 5000.
Millis MessageDisplayInterval(int position);

// Items of the timed-screen picker: "10 Sec" ... "10 Mins".
const std::vector<std::string>& QuickDisplayTimeList();
// Its display time; nothing selected (nullopt or outside the list) gives 30000.
Millis QuickDisplayTimeAt(std::optional<int> position);

}  // namespace zeb
