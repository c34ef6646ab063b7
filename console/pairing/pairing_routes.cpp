/*
 * Registers the routes that pair a phone with the console and end such a pairing. A session with
 * the manager or system right asks for a link; a device without a login posts the link's token to
 * the redeem route, gets a session cookie and is added to the device list. Listing and revoking
 * answer through one JSON builder, so both replies have the same shape. The handlers keep a
 * reference to the Pairing object, which must outlive the router's use of them.
 */
#include "console/pairing/pairing_routes.h"

#include <chrono>

#include "common/qr/qr_code.h"
#include "console/server/body_fields.h"
#include "console/server/browser_session.h"
#include "console/server/router.h"

namespace zeb {
namespace {

constexpr const char* kLinkUsed = "This pairing link has expired or was already used";
constexpr const char* kNoVenueListener =
    "Phones cannot reach the console: no listener serves the venue network (setting \"VenueListen\")";

// Making links and ending devices needs the Manager or System Setup panel unlocked.
void RequireManager(const Request& request) {
  const BrowserSession& session = request.browser_session();
  // Either right is enough. The throw ends the calling handler, so each one that needs the check
  // makes it before touching links or devices.
  if (!session.has_right("manager") && !session.has_right("system")) throw HttpError(403, "locked");
}

nlohmann::json DevicesJson(Pairing& pairing, BrowserSessions& sessions) {
  nlohmann::json devices = nlohmann::json::array();
  const SteadyTime now = pairing.loop.steady_now();
  for (const auto& device : pairing.devices.Current(sessions)) {
    const BrowserSession* session = sessions.find(device.session_id);
    const auto idle = std::chrono::duration_cast<std::chrono::seconds>(now - session->last_seen()).count();
    // paired_at is sent in milliseconds since the epoch of the wall clock, while the idle time is
    // a steady-clock difference in whole seconds; a negative difference is sent as 0.
    devices.push_back({{"id", device.id},
                       {"name", device.name},
                       {"address", device.address},
                       {"paired_at", std::chrono::duration_cast<std::chrono::milliseconds>(
                                         device.paired_at.time_since_epoch())
                                         .count()},
                       {"seen_seconds_ago", idle < 0 ? 0 : idle}});
  }
  return {{"devices", devices}};
}

}  // namespace

void RegisterPairingRoutes(Router& router, Pairing& pairing) {
  router.add(Method::Post, "/api/pairing/link", [&](const Request& request) {
    RequireManager(request);
    // An unset function and an empty origin end the same way, with 409 before a token has been
    // issued.
    const std::string origin = pairing.setup.venue_origin ? pairing.setup.venue_origin() : std::string();
    if (origin.empty()) return Response::error(409, kNoVenueListener);
    // The token stands behind the #, a part browsers do not send when they load a page, so the
    // page itself has to post it.
    const std::string url = origin + "/pair#" + pairing.links.Issue(pairing.loop.steady_now());
    return Response::json({{"url", url},
                           {"qr", QrCodeRows(url)},
                           {"valid_seconds", PairingLinks::kLinkValidity.count() / 1000},
                           {"fingerprint", pairing.setup.fingerprint},
                           {"certificate", pairing.setup.ca_pem.empty() ? nlohmann::json() : "/ca.crt"}});
  });

  router.add(Method::Get, "/api/pairing/devices", [&](const Request& request) {
    RequireManager(request);
    return Response::json(DevicesJson(pairing, *request.sessions));
  });

  router.add(Method::Post, "/api/pairing/devices/revoke", [&](const Request& request) {
    RequireManager(request);
    // The object test comes first because value() throws on other JSON types. A missing id reads
    // as null and fails the integer test, as does the text "1".
    if (!request.body.is_object() || !request.body.value("id", nlohmann::json()).is_number_integer())
      return Response::error(400, "id must be a whole number");
    if (!pairing.devices.Revoke(request.body["id"].get<std::int64_t>(), *request.sessions))
      return Response::error(404, "no such paired device");
    return Response::json(DevicesJson(pairing, *request.sessions));
  });

  // Public: the device is not logged in yet; the token is its proof.
  router.add(
      Method::Post, kPairingRedeemPath,
      [&](const Request& request) {
        // The token is redeemed first, so a refused one starts no session. start_paired_session is
        // handed session_id before Add uses it to tie the device to that session.
        const std::string token = Text(request, "token");
        if (!pairing.links.Redeem(token, pairing.loop.steady_now())) return Response::error(403, kLinkUsed);
        std::string session_id;
        const std::string cookie = request.start_paired_session(session_id);
        pairing.devices.Add(DeviceNameFromUserAgent(request.header("User-Agent").value_or("")),
                            request.remote_address, pairing.loop.wall_now(), session_id);
        return Response::json({{"ok", true}}).with_header("Set-Cookie", cookie);
      },
      public_route());

  // Only this route is widened to plain HTTP; the redeem route keeps the public rules unchanged.
  RouteRules certificate_rules = public_route();
  certificate_rules.plain_http_too = true;
  router.add(
      Method::Get, "/ca.crt",
      [&](const Request&) {
        if (pairing.setup.ca_pem.empty()) return Response::error(404, "the venue uses its own certificate");
        return Response::text(pairing.setup.ca_pem, 200, "application/x-x509-ca-cert")
            .with_header("Content-Disposition", "attachment; filename=\"zeb-venue-ca.crt\"");
      },
      certificate_rules);
}

}  // namespace zeb
