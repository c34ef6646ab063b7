// The GSM tester's HTTP routes under /api/tester/ (docs/api.md). Every change
// is announced on the event stream with the topic "tester"; the page then
// reads GET /api/tester/state again. Loop thread.
#pragma once

#include <string>

#include "console/server/router.h"
#include "gsmtester/engine/gsm_tester.h"

namespace zeb {

// caption: the window's caption.
void RegisterTesterRoutes(Router& router, GsmTester& tester, std::string caption);

// "ZEB GSM - 4.0.0.1    Linux Version 6.1 Build 0 x86_64"
std::string TesterCaption();

}  // namespace zeb
