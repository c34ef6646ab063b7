#include "console/consolelocks/timers_reset_routes.h"

#include "console/consolelocks/timers_reset.h"
#include "console/server/router.h"

namespace zeb {

void RegisterTimersResetRoute(Router& router, TimersReset& reset) {
  router.add(Method::Post, "/api/timers/reset", [&reset](const Request&) {
    if (!reset.Reset()) return Response::error(409, "The timers are being reset");
    // "Timers Reset" follows as the console's message once they run again.
    return Response::json({{"ok", true}, {"pause_ms", TimersReset::kPause.count()}});
  });
}

}  // namespace zeb
