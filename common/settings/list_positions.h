// The option lists whose position (not value) "zebconf.ini" stores, and the
// mapping from a stored position to what it selects. A position outside its
// list selects nothing. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/settings/settings.h"

namespace zeb {

// The position within a list of list_size entries, or nullopt outside it.
std::optional<int> ListSelection(int position, int list_size);

// "MSGInterval": "0", "5", ... "60" seconds.
const std::vector<std::string>& MessageIntervalList();
std::optional<int> MessageIntervalSeconds(int position);  // position 1 -> 5

// "NumberDisplayedMSG": "1" ... "200"; the number shown is position + 1.
const std::vector<std::string>& DisplayedMessagesList();
std::optional<int> DisplayedMessageCountAt(int position);  // position 5 -> 6
// The number of messages on screen at start-up: 6 when "zebconf.ini" was
// missing; also 6 (the default position plus one) when the stored position
// is outside the list, so the screen list never exceeds its 200 entries.
int DisplayedMessageCount(const Settings& settings);

// "ControlPanelMonitor", "OutPutMonitor": lists "1" ... monitor_count; the
// selected monitor's 0-based index.
std::optional<int> MonitorSelection(int position, int monitor_count);

}  // namespace zeb
