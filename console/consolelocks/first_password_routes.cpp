#include "console/consolelocks/first_password_routes.h"

#include <stdexcept>
#include <string>

#include "console/consolelocks/console_locks.h"
#include "console/server/body_fields.h"
#include "console/server/browser_session.h"
#include "console/server/router.h"

namespace zeb {

void RegisterFirstPasswordRoutes(Router& router, ConsoleLocks& locks) {
  // The login page asks too, so this is open to every page.
  router.add(
      Method::Get, "/api/locks/first-passwords",
      [&](const Request& request) {
        return Response::json({{"needed", locks.PasswordsNeeded()}, {"allowed", request.from_this_pc}});
      },
      public_route());

  router.add(
      Method::Post, "/api/locks/first-passwords",
      [&](const Request& request) {
        if (!locks.PasswordsNeeded()) return Response::error(409, std::string(kPasswordsAlreadySet));
        if (!request.from_this_pc)
          return Response::error(403, "The first passwords are set on the venue PC itself");
        try {
          locks.SetFirstPasswords(Text(request, "system_password"), Text(request, "confirm_system_password"),
                                  Text(request, "manager_password"), Text(request, "confirm_manager_password"));
        } catch (const FirstPasswordError& e) {
          return Response::json(
              {{"error", e.what()}, {"password", e.which == OperatorPassword::kSystem ? "system" : "manager"}}, 400);
        }
        // Whoever set them may go on to the console without typing them again.
        Response done = Response::json({{"ok", true}});
        BrowserSession& session = request.browser_session();
        if (!session.logged_in() && request.start_logged_in_session)
          done.with_header("Set-Cookie", request.start_logged_in_session());
        return done;
      },
      public_route());
}

}  // namespace zeb
