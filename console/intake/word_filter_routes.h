// The word filter's API (docs/intake.md): the manager panel's "Word Filter"
// tab, guarded by the "manager" right, and the two add-only quick entries of
// the moderation screen, open to the console like the rest of that screen.
//
// REQUIRES: called before the server starts; filter outlives the router.
#pragma once

#include "console/intake/word_filter.h"
#include "console/server/router.h"

namespace zeb {

void RegisterWordFilterRoutes(Router& router, WordFilter& filter);

}  // namespace zeb
