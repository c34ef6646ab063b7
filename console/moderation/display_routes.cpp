/*
 * Serves the moderation page's view of the screen list and its three rotation pickers as JSON. The
 * handlers keep no state: they read and change the rotation held by Moderation. A picker change
 * runs through SetPosition, which calls the setter and answers with the same picker object that
 * the plain GET returns, so the page can redraw from either reply.
 */
#include <stdexcept>

#include "common/settings/list_positions.h"
#include "console/moderation/display_times.h"
#include "console/moderation/moderation.h"
#include "console/moderation/moderation_routes.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"

namespace zeb {
namespace {

using nlohmann::json;

json PickersJson(Moderation& m) {
  const Settings& s = m.ctx.settings;
  // No selection goes out as null, while "ms" still tells the time in force: with no quick display
  // time picked that is 30000.
  const auto position_or_null = [](std::optional<int> p) { return p ? json(*p) : json(nullptr); };
  // The display count's position is worked out from the count, as that list starts at 1: count 10
  // is position 9.
  return {
      {"interval",
       {{"items", MessageIntervalList()},
        {"position", position_or_null(ListSelection(s.setup.MSGInterval, static_cast<int>(MessageIntervalList().size())))},
        {"ms", m.rotation.msg_interval().interval().count()},
        // When the next stack message goes up; null while the rotation is stopped.
        {"next_ms", m.rotation.msg_interval().time_to_next() ? json(m.rotation.msg_interval().time_to_next()->count())
                                                              : json(nullptr)}}},
      {"displayCount",
       {{"items", DisplayedMessagesList()},
        {"position", m.ctx.DisplayCount - 1},
        {"count", m.ctx.DisplayCount}}},
      {"quickDisplayTime",
       {{"items", QuickDisplayTimeList()},
        {"position", position_or_null(m.rotation.quick_display_position())},
        {"ms", m.rotation.QuickDisplayTime().count()}}},
  };
}

// A picker position outside its list is the page's mistake.
template <typename Set>
Response SetPosition(Moderation& m, const Request& request, Set set) {
  // The setters throw before they store anything, so a 400 leaves the old position in force.
  try {
    set(static_cast<int>(WholeNumber(request, "position")));
  } catch (const std::out_of_range&) {
    throw HttpError(400, "position is outside the list");
  }
  return Response::json(PickersJson(m));
}

}  // namespace

// The handlers hold m by reference, so it must outlive the router's use of them.
void RegisterDisplayRoutes(Router& router, Moderation& m) {
  router.add(Method::Get, "/api/moderation/displayed", [&m](const Request&) {
    // Made an array at once, so an empty screen list goes out as [] and not null.
    json rows = json::array();
    for (const Row& row : m.rotation.DisplayGridRows())
      rows.push_back({{"id", row["id"].as_int()}, {"user", row["User"].as_text()}, {"msg", row["Msg"].as_text()}});
    return Response::json({{"rows", rows}});
  });
  // DeleteMsg gives false when no displayed row has the id, for instance because it was deleted
  // already.
  router.add(Method::Post, "/api/moderation/displayed/delete", [&m](const Request& request) {
    if (!m.rotation.DeleteMsg(WholeNumber(request, "id")))
      return Response::error(404, "The message is no longer on the screen list");
    return OkResponse();
  });

  router.add(Method::Get, "/api/moderation/rotation", [&m](const Request&) { return Response::json(PickersJson(m)); });
  router.add(
      Method::Put, "/api/moderation/rotation/interval",
      [&m](const Request& request) { return SetPosition(m, request, [&m](int p) { m.rotation.SetMessageInterval(p); }); },
      guarded_by("system"));
  router.add(
      Method::Put, "/api/moderation/rotation/display-count",
      [&m](const Request& request) { return SetPosition(m, request, [&m](int p) { m.rotation.SetDisplayCount(p); }); },
      guarded_by("system"));
  router.add(Method::Put, "/api/moderation/rotation/quick-display-time", [&m](const Request& request) {
    return SetPosition(m, request, [&m](int p) { m.rotation.SetQuickDisplayTime(p); });
  });
}

}  // namespace zeb
