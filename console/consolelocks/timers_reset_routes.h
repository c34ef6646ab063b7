// POST /api/timers/reset: the double-click on the toolbar's logo
// (docs/api.md, "Passwords and panels"). Loop thread.
#pragma once

namespace zeb {

class Router;
class TimersReset;

void RegisterTimersResetRoute(Router& router, TimersReset& reset);

}  // namespace zeb
