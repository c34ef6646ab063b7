// Export History: the session's message history as a text file the browser
// downloads. The operator's chosen name always gets ".txt" appended, as the
// save dialog always did ("history.txt" gives "history.txt.txt"). Pure;
// any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/server/attachment.h"

namespace zeb {

inline constexpr std::string_view kHistoryExportName = "ZEB_Mobile_Msg_History";

// The download's file name: name (or kHistoryExportName when it is blank)
// without path separators, quotes or control characters, plus ".txt".
std::string HistoryExportFileName(std::string_view name);

// One line per history line, each ended by CR LF.
std::string HistoryExportText(const std::vector<std::string>& lines);

}  // namespace zeb
