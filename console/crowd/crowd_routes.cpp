/*
 * Lets pages read, start and stop the crowd; each handler that succeeds answers with the crowd's
 * current state. Start turns a CrowdError into an HttpError with the same status and text.
 */
#include "console/crowd/crowd_routes.h"

#include <nlohmann/json.hpp>

#include "console/server/body_fields.h"

namespace zeb {
namespace {

// Beyond an int, a number is out of range all the same.
int Bounded(std::int64_t value) {
  // 5,000,000,000 becomes 1,000,000, still above both limits, so Crowd::Start refuses it; a plain
  // cast could wrap into a number it accepts.
  return value < 0 ? -1 : value > 1'000'000 ? 1'000'000 : static_cast<int>(value);
}

}  // namespace

void RegisterCrowdRoutes(Router& router, Crowd& crowd, std::function<bool()> available) {
  // available is copied because the handlers keep this lambda after the function returns; crowd is
  // held by reference and must outlive them.
  auto state = [&crowd, available] {
    return Response::json({{"available", available()},
                           {"running", crowd.running()},
                           {"guests", crowd.guests()},
                           {"perMinute", crowd.per_minute()},
                           {"sent", crowd.sent()},
                           {"stoppedBecause", crowd.stopped_because()}});
  };
  router.add(Method::Get, "/api/crowd", [state](const Request&) { return state(); });

  router.add(Method::Post, "/api/crowd/start", [&crowd, state](const Request& request) {
    const int guests = Bounded(WholeNumber(request, "guests"));
    const int per_minute = Bounded(WholeNumber(request, "perMinute"));
    try {
      crowd.Start(guests, per_minute);
    } catch (const CrowdError& e) {
      throw HttpError(e.status(), e.what());
    }
    return state();
  });

  router.add(Method::Post, "/api/crowd/stop", [&crowd, state](const Request&) {
    crowd.Stop();
    return state();
  });
}

}  // namespace zeb
