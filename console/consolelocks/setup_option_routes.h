// The API of the "Setup and Options" tab's option controls (docs/api.md,
// "System Setup options"): read them all, change one, and browse the
// machine's folders for the two path pickers. Every route needs the
// System Setup panel's right. Loop thread.
#pragma once

namespace zeb {

class Router;
class SetupOptionControls;
struct ConsoleContext;

void RegisterSetupOptionRoutes(Router& router, ConsoleContext& ctx, SetupOptionControls& controls);

}  // namespace zeb
