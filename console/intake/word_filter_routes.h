// The word filter's API (docs/intake.md): the manager panel's "Word Filter"
// tab, guarded by the "manager" right. The moderation screen's two add-only
// quick entries reach the filter through WordFilterEditor (moderation/).
//
// REQUIRES: called before the server starts; filter outlives the router.
#pragma once

#include "console/intake/word_filter.h"
#include "console/server/router.h"

namespace zeb {

void RegisterWordFilterRoutes(Router& router, WordFilter& filter);

}  // namespace zeb
