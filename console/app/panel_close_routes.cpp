/*
 * Registers the two routes that save what the console holds in its editors and serial form, taking
 * nothing from the request body.
 */
#include "console/app/panel_close_routes.h"

#include "console/core/console_context.h"
#include "console/gsm/serial_setup.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"

namespace zeb {

void RegisterPanelCloseRoutes(Router& router, ConsoleContext& ctx, SerialSetup& setup) {
  router.add(Method::Post, "/api/panels/commit-edits", [&ctx](const Request&) {
    ctx.CommitPendingEdits();
    return OkResponse();
  });
  router.add(Method::Post, "/api/panels/leave", [&ctx, &setup](const Request&) {
    // Comes first so that the pending edits are kept even when saving the serial settings fails
    // and the answer is 400 or 500.
    ctx.CommitPendingEdits();
    try {
      setup.SaveSettings(setup.form());
    } catch (const SerialFormError& e) {
      return Response::error(400, e.what());
    } catch (const SerialSettingsError& e) {
      return Response::error(400, e.what());  // saved, but polling cannot start
    } catch (const FileError& e) {
      return Response::error(500, std::string("The settings could not be saved: ") + e.what());
    }
    return OkResponse();
  });
}

}  // namespace zeb
