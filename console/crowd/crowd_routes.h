// The crowd's HTTP routes (console, beside the test phone):
//   GET  /api/crowd        {"available","running","guests","perMinute","sent","stoppedBecause"}
//   POST /api/crowd/start  {"guests","perMinute"} (whole numbers)
//   POST /api/crowd/stop
// Every change is told under the topic "crowd". Registered on the loop
// thread before the server starts.
#pragma once

#include <functional>

#include "console/crowd/crowd.h"
#include "console/server/router.h"

namespace zeb {

void RegisterCrowdRoutes(Router& router, Crowd& crowd, std::function<bool()> available);

}  // namespace zeb
