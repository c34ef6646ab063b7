#include <nlohmann/json.hpp>

#include "console/gsm/get_txt_msg.h"
#include "console/gsm/gsm_routes.h"
#include "console/server/body_fields.h"

namespace zeb {
namespace {

using nlohmann::json;

}  // namespace

void RegisterTestPhoneRoutes(Router& router, TestPhone& phone) {
  router.add(Method::Get, "/api/testphone", [&](const Request&) {
    return Response::json({{"available", phone.available()}});
  });

  router.add(Method::Post, "/api/testphone/sms", [&](const Request& request) {
    const std::string number = RequiredText(request, "number");
    const std::string text = RequiredText(request, "text");
    phone.ReceiveSms(number, text);
    return Response::json({{"stored", true}});
  });

  router.add(Method::Get, "/api/testphone/sent", [&](const Request&) {
    json sent = json::array();
    for (const auto& sms : phone.Sent()) {
      sent.push_back({{"number", sms.number}, {"text", sms.text}, {"time", ModemTimeText(sms.time)}});
    }
    return Response::json({{"sent", sent}});
  });
}

}  // namespace zeb
