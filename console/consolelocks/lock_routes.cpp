/*
 * Registers the HTTP routes that unlock and lock panels, switch the slideshow lock, change
 * passwords and set install mode. For unlock and slideshow, the handler gathers on the loop thread
 * all that a password check needs, hands it to the request's PasswordChecks, and acts on the
 * verdict in a callback. Accepted panel passwords become rights of the browser session, and the
 * password and install-mode routes are registered as needing such a right. The handlers keep
 * references to the objects passed in, which must outlive the router.
 */
#include "console/consolelocks/lock_routes.h"

#include "console/consolelocks/console_locks.h"
#include "console/consolelocks/password_hash.h"
#include "console/core/console_context.h"
#include "console/core/main_window.h"
#include "console/server/body_fields.h"
#include "console/server/browser_session.h"
#include "console/server/router.h"

namespace zeb {
namespace {

using nlohmann::json;

// Strict on purpose of type: a missing field, a body that is not an object, or a value such as 1
// or "true" ends the request with a 400 instead of being converted.
bool BoolField(const Request& request, const char* name) {
  const json& body = request.body;
  if (!body.is_object() || !body.contains(name) || !body[name].is_boolean())
    throw HttpError(400, std::string(name) + " must be true or false");
  return body[name].get<bool>();
}

json RightsJson(const BrowserSession& session) {
  json rights = json::array();
  for (const auto& right : session.rights()) rights.push_back(right);
  return rights;
}

TypedAt TypedAtOf(const Request& request) { return request.from_this_pc ? TypedAt::kThisPc : TypedAt::kElsewhere; }

// Names who is trying and at which prompt, which is what PasswordChecks gets to know about a try
// besides the check itself.
PasswordTry TryOf(const Request& request, PromptPurpose purpose) {
  return {request.remote_address, request.from_this_pc, std::string(PromptPurposeName(purpose))};
}

// Everything but the Manager panel maps to the system right, so callers must rule out other
// purposes first, as the unlock route does.
std::string_view RightOf(PromptPurpose purpose) {
  return purpose == PromptPurpose::kManagersPanel ? kManagerRight : kSystemRight;
}

// Copies the accepted values and the typed text into the returned check. It can then run on a
// worker thread without touching ConsoleLocks, which belongs to the loop thread.
PasswordCheck PromptCheck(const ConsoleLocks& locks, PromptPurpose purpose, std::string typed, TypedAt at) {
  return [stored = locks.AcceptedValues(purpose, at), typed = std::move(typed)] {
    return AnyStoredPasswordMatches(stored, typed);
  };
}

}  // namespace

void RegisterLockRoutes(Router& router, ConsoleContext& ctx, ConsoleLocks& locks, MainWindow& main_window) {
  router.add(Method::Get, "/api/locks", [&](const Request& request) {
    return Response::json({{"rights", RightsJson(request.browser_session())},
                           {"manager_db_access", ctx.options.ManagerDBAccess},
                           {"manager_slideshow_access", ctx.options.ManagerSlideShowAccess},
                           {"slideshow_locked", ctx.options.SlideShowLocked},
                           {"install_mode", ctx.options.InstallerMode}});
  });

  // OK of the "Enter Password" prompt for a panel: the panel's right for
  // this browser session.
  router.add(Method::Post, "/api/locks/unlock", [&](const Request& request) {
    const auto purpose = ParsePromptPurpose(Text(request, "purpose"));
    // A purpose can parse and still be refused here: the slideshow lock has a route of its own and
    // grants no right.
    if (!purpose || (*purpose != PromptPurpose::kManagersPanel && *purpose != PromptPurpose::kSystemPanel))
      return Response::error(400, "purpose must be ManagersPanel or SystemPanel");
    if (locks.PasswordsNeeded()) return Response::error(409, std::string(kSetPasswordsFirst));
    // The captures take what is needed out of the request now, because the answer comes later. The
    // shared pointer keeps the session alive until the verdict, even if nothing else holds it by
    // then.
    return Response::later([&checks = *request.password_checks, who = TryOf(request, *purpose),
                            session = request.browser_session().shared_from_this(), right = RightOf(*purpose),
                            renew = request.renew_session,
                            check = PromptCheck(locks, *purpose, Text(request, "password"), TypedAtOf(request))](
                               LaterAnswer answer) {
      checks.check(who, check, [session, right, renew, answer](PasswordVerdict verdict) {
        if (verdict != PasswordVerdict::kAccepted)
          return answer(NotAcceptedAnswer(verdict, Response::error(403, std::string(kIncorrectPassword))));
        // Granted before RightsJson runs, so the answer already lists the new right.
        session->grant(std::string(right));
        Response granted = Response::json({{"ok", true}, {"rights", RightsJson(*session)}});
        // A new right, a new id: an id planted in this browser before is worth nothing now.
        if (const std::string cookie = renew ? renew() : std::string(); !cookie.empty())
          granted.with_header("Set-Cookie", cookie);
        answer(std::move(granted));
      });
    });
  });

  // Leaving a guarded panel locks it again for this browser session.
  router.add(Method::Post, "/api/locks/lock", [&](const Request& request) {
    const std::string panel = Text(request, "panel");
    // The panel is given by its right's name ("manager", "system"), not by the purpose that unlock
    // takes ("ManagersPanel", "SystemPanel").
    if (panel == kManagerRight || panel == kSystemRight)
      request.browser_session().revoke(panel);
    else if (panel == "all")
      request.browser_session().revoke_all();
    else
      return Response::error(400, "panel must be manager, system or all");
    return Response::json({{"ok", true}, {"rights", RightsJson(request.browser_session())}});
  });

  // "Password Locked" of the slideshow scheduler.
  router.add(Method::Post, "/api/locks/slideshow", [&](const Request& request) {
    // Read before any check starts, so a malformed body gets its 400 without a password being
    // tried.
    const bool locked = BoolField(request, "locked");
    if (locks.PasswordsNeeded()) return Response::error(409, std::string(kSetPasswordsFirst));
    return Response::later([&, &checks = *request.password_checks, who = TryOf(request, PromptPurpose::kSlideShowLock),
                            locked,
                            check = PromptCheck(locks, PromptPurpose::kSlideShowLock, Text(request, "password"),
                                               TypedAtOf(request))](
                               LaterAnswer answer) {
      checks.check(who, check, [&, locked, answer](PasswordVerdict verdict) {
        if (verdict != PasswordVerdict::kAccepted) {
          // A refusal for a wrong password also carries the lock's current state, which the failed
          // try left unchanged.
          json refused{{"error", std::string(kIncorrectPassword)}, {"locked", ctx.options.SlideShowLocked}};
          return answer(NotAcceptedAnswer(verdict, Response::json(refused, 403)));
        }
        // The lock is stored first, so both the pages told of the change and the answer see the
        // new state.
        locks.StoreSlideShowLock(locked);
        ctx.notifier.Changed("locks");
        answer(Response::json({{"ok", true}, {"locked", ctx.options.SlideShowLocked}}));
      });
    });
  });

  // Builds the handler for one of the two passwords. The inner lambda copies which, because that
  // parameter is gone once change returns, before a request can arrive.
  auto change = [&](OperatorPassword which) {
    return [&, which](const Request& request) {
      // A refused change has to leave ChangePassword as an exception: a plain return is answered
      // as success.
      locks.ChangePassword(which, Text(request, "new_password"), Text(request, "confirm_password"));
      return Response::json({{"message", std::string(kPasswordChanged)}});
    };
  };
  router.add(Method::Post, "/api/managers/password", change(OperatorPassword::kManager),
             {.right = std::string(kManagerRight)});
  router.add(Method::Post, "/api/system/password", change(OperatorPassword::kSystem),
             {.right = std::string(kSystemRight)});

  // "Enable install mode" (the page asks its question first).
  router.add(
      Method::Post, "/api/system/install-mode",
      [&](const Request& request) {
        const bool on = BoolField(request, "on");
        // While the main window is being created or shown the flag stays as it is and the caller
        // gets a 409.
        if (main_window.phase() == ConsolePhase::kCreating || main_window.phase() == ConsolePhase::kShowing)
          return Response::error(409, "the console is still starting");
        locks.SetInstallerMode(on);
        return Response::json({{"install_mode", ctx.options.InstallerMode}});
      },
      {.right = std::string(kSystemRight)});
}

// The returned function holds a reference to locks, which must outlive it. The accepted values are
// read anew at each call, so a login after a password change is checked against the new value.
std::function<PasswordCheck(const std::string& typed, bool from_this_pc)> LoginCheck(const ConsoleLocks& locks) {
  // The login accepts what the Manager panel's prompt accepts (CheckLogin).
  return [&locks](const std::string& typed, bool from_this_pc) {
    return PromptCheck(locks, PromptPurpose::kManagersPanel, typed,
                       from_this_pc ? TypedAt::kThisPc : TypedAt::kElsewhere);
  };
}

}  // namespace zeb
