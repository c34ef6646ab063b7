/*
 * Gathers the console's state into JSON and turns page requests into calls on the main window, its
 * dialogs and the UI state. The session routes answer with the session part read after the action,
 * in the same shape the full state uses. Actions that end the program are posted to the event loop
 * so that the answer is returned first. The handlers hold references to the context and the main
 * window, so both must outlive the routes.
 */
#include "console/core/core_routes.h"

#include <exception>

#include "console/core/console_context.h"
#include "console/core/main_window.h"
#include "console/core/terms_dialog.h"
#include "console/server/body_fields.h"
#include "console/server/browser_session.h"
#include "console/server/router.h"

namespace zeb {
namespace {

using nlohmann::json;

json SessionJson(const ConsoleContext& ctx, MainWindow& main_window) {
  return {{"name", ctx.session.name},
          {"stamp", ctx.session.stamp},
          {"weekday", ctx.session.weekday},
          {"dialog_open", main_window.session_dialog().open()},
          {"choices", main_window.session_dialog().choices()}};
}

}  // namespace

// Without a session the rights are an empty list and the rest of the state is the same. Building
// it only reads: pending messages stay pending and the attention flag stays set.
json ConsoleStateJson(const ConsoleContext& ctx, MainWindow& main_window, const BrowserSession* session) {
  const ConsoleUi& ui = ctx.ui;
  json messages = json::array();
  // on_ok is left out because a function cannot travel as JSON. The page gets the id, and sending
  // it back to /api/ui/ack is what lets the callback run.
  for (const auto& notice : ui.pending_messages())
    messages.push_back({{"id", notice.id}, {"text", notice.text}, {"kind", notice.kind}});
  json lines = json::array();
  for (const auto& line : main_window.progress().lines())
    lines.push_back({{"percent", line.percent}, {"text", line.text}});
  json rights = json::array();
  if (session)
    for (const auto& right : session->rights()) rights.push_back(right);
  const StartupProgress& progress = main_window.progress();
  // The doubled braces around nested groups matter: the JSON library makes an object of a list
  // only when each element is a pair that starts with a text. "terms" thus becomes an object with
  // "open" and "text".
  return {
      {"version", main_window.version()},
      {"phase", PhaseName(main_window.phase())},
      {"title", ui.title()},
      {"title_visible", ui.title_visible()},
      {"labels", ui.labels()},
      {"messages", messages},
      {"busy", ui.busy()},
      {"attention", ui.attention()},
      {"flashing", main_window.flashing()},
      {"startup",
       {{"splash", progress.visible()},
        {"percent", progress.percent()},
        {"text", progress.text()},
        {"lines", lines},
        {"panel", main_window.startup_panel()}}},
      {"toolbar_enabled", main_window.toolbar_enabled()},
      {"quick_template_enabled", main_window.quick_template_enabled()},
      {"output_on", ctx.settings.setup.EnableOutput},
      {"session", SessionJson(ctx, main_window)},
      {"terms", {{"open", main_window.terms_dialog().open()}, {"text", kTermsText}}},
      {"panels",
       {{"rights", rights},
        {"manager_db_access", ctx.options.ManagerDBAccess},
        {"manager_slideshow_access", ctx.options.ManagerSlideShowAccess},
        {"slideshow_locked", ctx.options.SlideShowLocked},
        {"install_mode", ctx.options.InstallerMode}}},
  };
}

void RegisterCoreRoutes(Router& router, ConsoleContext& ctx, MainWindow& main_window) {
  router.add(Method::Get, "/api/state", [&](const Request& request) {
    return Response::json(ConsoleStateJson(ctx, main_window, request.session));
  });

  // The session dialog. POST /api/session is its "Set".
  router.add(Method::Get, "/api/session",
             [&](const Request&) { return Response::json(SessionJson(ctx, main_window)); });
  router.add(Method::Post, "/api/session", [&](const Request& request) {
    main_window.session_dialog().Set(Text(request, "name"), Text(request, "choice"));
    return Response::json(SessionJson(ctx, main_window));
  });
  router.add(Method::Post, "/api/session/remove", [&](const Request& request) {
    const std::string name = Text(request, "name");
    // Refused before the dialog is called, so an empty name never reaches Remove.
    if (name.empty()) return Response::error(400, "Select the session name to remove");
    main_window.session_dialog().Remove(name);
    return Response::json(SessionJson(ctx, main_window));
  });
  router.add(Method::Post, "/api/session/close", [&](const Request&) {
    main_window.session_dialog().Close();
    return Response::json(SessionJson(ctx, main_window));
  });

  // The terms dialog.
  router.add(Method::Post, "/api/terms/agree", [&](const Request&) {
    main_window.terms_dialog().Agree();
    return Response::json({{"ok", true}});
  });
  router.add(Method::Post, "/api/terms/disagree", [&](const Request&) {
    // Checked now rather than in the posted call, which runs after the answer and could no longer
    // turn it into a 409.
    if (!main_window.terms_dialog().open()) return Response::error(409, "the terms dialog is not open");
    // Answer first: closing ends the program.
    ctx.loop.post([&] { main_window.terms_dialog().Disagree(); });
    return Response::json({{"ok", true}, {"closing", true}});
  });

  // File menu "Exit".
  router.add(Method::Post, "/api/exit", [&](const Request&) {
    // The posted call runs after this handler has returned, so it may refer to the main window but
    // must not capture the request or a local by reference.
    ctx.loop.post([&] { main_window.ExitButtonClick(); });
    return Response::json({{"ok", true}, {"closing", true}});
  });

  // The page's visibility (document.visibilityState), repeated while visible.
  router.add(Method::Post, "/api/ui/visibility", [&](const Request& request) {
    // The order of the tests matters: the body is const here, and reading a missing key of a const
    // JSON object with [] is undefined, so contains has to come first.
    if (!request.body.is_object() || !request.body.contains("visible") || !request.body["visible"].is_boolean())
      return Response::error(400, "visible must be true or false");
    // The browser session's id goes with the report, so the main window can tell one browser from
    // another. The flashing state is read afterwards and so reflects this report.
    main_window.ReportVisibility(request.browser_session().id(), request.body["visible"].get<bool>());
    return Response::json({{"flashing", main_window.flashing()}});
  });

  // OK of a message box from the pending list.
  router.add(Method::Post, "/api/ui/ack", [&](const Request& request) {
    // Parsed whole numbers from 0 up count as unsigned, so 7 passes while -1, 7.0 and "7" get a
    // 400. This keeps the conversion to a 64-bit id below from throwing or wrapping.
    if (!request.body.is_object() || !request.body.contains("id") || !request.body["id"].is_number_unsigned())
      return Response::error(400, "id must be the message's number");
    ctx.ui.Acknowledge(request.body["id"].get<std::uint64_t>());
    return Response::no_content();
  });
}

}  // namespace zeb
