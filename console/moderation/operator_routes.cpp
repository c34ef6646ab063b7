/*
 * Connects the operator's HTTP routes to OperatorMessages and QuickMessages: each handler reads
 * its fields from the request, calls one of the two and answers in JSON. A successful change
 * answers with the whole new state, built by the same helper as the matching GET, so a page can
 * redraw without asking again. Changing the quick messages takes the "manager" right, while
 * reading them does not.
 */
#include <stdexcept>

#include "console/moderation/moderation.h"
#include "console/moderation/moderation_routes.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"

namespace zeb {
namespace {

using nlohmann::json;

json QuickMessagesJson(const QuickMessages& quick) {
  return {{"texts", quick.texts()}, {"picker", quick.PickerItems()}};
}

// The icon choices travel with the current values, so a page can offer exactly the names
// SetOperatorIcon accepts.
json OperatorJson(const OperatorMessages& ops) {
  return {{"name", ops.operator_name()}, {"icon", ops.operator_icon()}, {"icons", kOperatorIcons}};
}

}  // namespace

// The handlers keep a reference to m, so it must outlive the routes.
void RegisterOperatorRoutes(Router& router, Moderation& m) {
  router.add(Method::Post, "/api/moderation/post", [&m](const Request& request) {
    const auto posted = m.operator_messages.PostMessage(Text(request, "text"), Flag(request, "reminder"));
    const char* what = posted == OperatorMessages::Posted::kToScreen   ? "screen"
                       : posted == OperatorMessages::Posted::kReminder ? "reminder"
                                                                       : "nothing";
    return Response::json({{"posted", what}});
  });

  router.add(Method::Get, "/api/moderation/quick-messages",
             [&m](const Request&) { return Response::json(QuickMessagesJson(m.quick_messages)); });
  // The " Operator Quick Messages " tab is on the Manager panel.
  router.add(
      Method::Post, "/api/moderation/quick-messages",
      [&m](const Request& request) {
        // The result is not looked at: a blank text answers with the unchanged list. A Refusal
        // leaves the handler with its own message and status.
        m.quick_messages.Add(Text(request, "text"));
        return Response::json(QuickMessagesJson(m.quick_messages));
      },
      guarded_by("manager"));
  router.add(
      Method::Post, "/api/moderation/quick-messages/delete",
      [&m](const Request& request) {
        m.quick_messages.Delete(Text(request, "text"));
        return Response::json(QuickMessagesJson(m.quick_messages));
      },
      guarded_by("manager"));

  router.add(Method::Get, "/api/moderation/operator",
             [&m](const Request&) { return Response::json(OperatorJson(m.operator_messages)); });
  router.add(Method::Put, "/api/moderation/operator/name", [&m](const Request& request) {
    bool accepted = false;
    try {
      accepted = m.operator_messages.SetOperatorName(Text(request, "name"));
    } catch (const std::invalid_argument&) {
      throw HttpError(400, "The name must be one line");
    }
    // By now the refused name has been replaced by an empty one, and the answer carries that
    // stored value so the page does not go on showing the old name.
    if (!accepted)
      return Response::json({{"error", std::string(kOperatorNameRefused)}, {"name", m.operator_messages.operator_name()}},
                            422);
    return Response::json(OperatorJson(m.operator_messages));
  });
  router.add(Method::Put, "/api/moderation/operator/icon", [&m](const Request& request) {
    if (!m.operator_messages.SetOperatorIcon(Text(request, "icon")))
      return Response::error(400, "icon must be one of dj.png, operator.png, smiley.png, info.png");
    return Response::json(OperatorJson(m.operator_messages));
  });
}

}  // namespace zeb
