/*
 * Lets a browser read the request lists, delete chosen items from one of them, and read or
 * download the message history. Deleting works by the ids that the list route sent, so items added
 * in between are not affected.
 */
#include "console/moderation/history_export.h"
#include "console/moderation/moderation.h"
#include "console/moderation/moderation_routes.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"

namespace zeb {
namespace {

using nlohmann::json;

json ListJson(const RequestLists& lists, RequestListKind kind) {
  // Starts as an array so that an empty list is sent as [] and not as null.
  json items = json::array();
  for (const auto& item : lists.items(kind)) items.push_back({{"id", item.id}, {"text", item.text}});
  return items;
}

}  // namespace

void RegisterRequestRoutes(Router& router, Moderation& m) {
  router.add(Method::Get, "/api/moderation/requests", [&m](const Request&) {
    return Response::json({{"birthday", ListJson(m.requests, RequestListKind::kBirthday)},
                           {"request", ListJson(m.requests, RequestListKind::kRequest)},
                           {"private", ListJson(m.requests, RequestListKind::kPrivate)}});
  });
  router.add(Method::Post, "/api/moderation/requests/delete", [&m](const Request& request) {
    // Has no value until RequestListFromName returns true; the throw below keeps it from being
    // used before that.
    RequestListKind kind;
    if (!RequestListFromName(Text(request, "list"), kind))
      throw HttpError(400, "list must be birthday, request or private");
    const nlohmann::json* ids = BodyField(request, "ids");
    if (!ids || !ids->is_array()) throw HttpError(400, "ids must be a list of whole numbers");
    // All ids are checked before Delete is called, so one bad id means that nothing is deleted.
    std::vector<std::uint64_t> chosen;
    for (const auto& id : *ids) {
      // A parsed JSON number is unsigned only if it is whole and not negative, so -1 and 1.5 are
      // both refused.
      if (!id.is_number_unsigned()) throw HttpError(400, "ids must be a list of whole numbers");
      chosen.push_back(id.get<std::uint64_t>());
    }
    // The number can be smaller than the number of ids sent, for example when another browser has
    // already deleted one.
    return Response::json({{"deleted", m.requests.Delete(kind, chosen)}});
  });

  router.add(Method::Get, "/api/moderation/history",
             [&m](const Request&) { return Response::json({{"lines", m.ctx.logs.message_history()}}); });
  router.add(Method::Get, "/api/moderation/history/export", [&m](const Request& request) {
    const std::string file_name = HistoryExportFileName(request.param("name"));
    // The attachment header makes the browser save the text under this name.
    return Response::text(HistoryExportText(m.ctx.logs.message_history()))
        .with_header("Content-Disposition", AttachmentDisposition(file_name));
  });
}

}  // namespace zeb
