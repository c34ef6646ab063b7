// The id an output page makes for itself and keeps in its browser, as the
// subsystems that hear from screens check it. Pure; any thread.
#pragma once

#include <string>

namespace zeb {

// 8 to 64 letters, digits, "-" or "_".
bool IsScreenId(const std::string& id);

}  // namespace zeb
