// The update manager's HTTP routes under /api/updatemanager/ (docs/api.md).
// Every change is announced on the event stream with the topic
// "updatemanager"; the page then reads GET /api/updatemanager/state again.
// Loop thread.
#pragma once

#include <string>

#include "console/server/router.h"
#include "updatemanager/page/updater_page.h"

namespace zeb {

// caption: the window's caption ("Update Manager V" + the version).
void RegisterUpdaterRoutes(Router& router, UpdaterPage& page, std::string caption);

}  // namespace zeb
