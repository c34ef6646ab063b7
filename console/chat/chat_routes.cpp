/*
 * Connects the HTTP requests of the chat tab to the chat and setup objects of one
 * PrivateChatSystem, which the handlers hold by reference, so it must outlive them. Each changing
 * handler reads its body fields before it calls the action. The switch, setup and icon routes
 * answer with the whole state, built after the change, so a page needs no second request; the
 * block and template routes answer with OkResponse alone.
 */
#include "console/chat/chat_routes.h"

#include "console/chat/chat_texts.h"
#include "console/chat/private_chat_system.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"

namespace zeb {
namespace {

using nlohmann::json;

json ChatJson(PrivateChatSystem& c) {
  json log = json::array();
  for (const ChatLogRow& row : c.chat.ChatLogOfThisRun())
    log.push_back({{"activity", row.activity}, {"time", row.time}, {"message", row.message}});
  // These are the copies in memory, which Save replaces only after the row is written. join_limit
  // is worked out from the same name, so the two agree.
  const ChatSetupFields fields = c.setup.Fields();
  return {{"active", c.chat.chat_active()},
          {"system_name", fields.system_name},
          {"join_message", fields.join_message},
          {"join_limit", JoinMessageLimit(fields.system_name)},
          {"icon", c.ctx.settings.setup.ChatIcon},
          {"icons", kChatIcons},
          {"template", c.ctx.settings.style.ChatTemplate},
          {"log", log}};
}

}  // namespace

void RegisterChatRoutes(Router& router, PrivateChatSystem& c) {
  router.add(Method::Get, "/api/chat", [&c](const Request&) { return Response::json(ChatJson(c)); });
  router.add(Method::Put, "/api/chat/active", [&c](const Request& request) {
    const bool active = Flag(request, "active");
    c.chat.SetChatActive(active);
    return Response::json(ChatJson(c));
  });
  router.add(Method::Post, "/api/chat/admin-block", [&c](const Request& request) {
    const std::string id = RequiredText(request, "id");
    const bool blocked = Flag(request, "blocked");
    // False means the database work failed and was logged. An ID that is not digits, or that no
    // user has, throws Refusal instead and does not get this 500.
    if (!c.chat.AdminBlockChatUser(id, blocked))
      return Response::error(500, "The user's chat block could not be stored; the error log says why");
    return OkResponse();
  });
  router.add(Method::Put, "/api/chat/setup", [&c](const Request& request) {
    const ChatSetupFields fields{.system_name = RequiredText(request, "system_name"),
                                 .join_message = Text(request, "join_message")};
    c.setup.Save(fields);
    return Response::json(ChatJson(c));
  });
  router.add(Method::Put, "/api/chat/icon", [&c](const Request& request) {
    const std::string icon = RequiredText(request, "icon");
    c.setup.SetChatIcon(icon);
    return Response::json(ChatJson(c));
  });
  router.add(Method::Post, "/api/chat/template", [&c](const Request& request) {
    // May be empty here: ActivateChatTemplate has its own refusal for an empty choice.
    const std::string description = Text(request, "template");
    c.setup.ActivateChatTemplate(description);
    return OkResponse();
  });
}

}  // namespace zeb
