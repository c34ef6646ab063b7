// The routes of leaving and changing panels that reach across subsystems:
//   POST /api/panels/commit-edits  CommitPendingEdits (the toolbar's
//                                  "Messages", opening a guarded panel)
//   POST /api/panels/leave         the "X" of the Photos, Slideshow Creator,
//                                  Scheduler, Manager and Voting tabs: pending
//                                  edits posted, then "Save Settings" of the
//                                  serial settings as the console holds them
// Nothing comes from the request, so neither needs a panel's right.
// REQUIRES: loop thread; ctx and setup outlive the router.
#pragma once

namespace zeb {

class Router;
class SerialSetup;
struct ConsoleContext;

void RegisterPanelCloseRoutes(Router& router, ConsoleContext& ctx, SerialSetup& setup);

}  // namespace zeb
