// System Setup's update server group: the "SETUP" keys UpdateServer,
// UpdateCAFile and UpdatePublicKey that the console's update check and the
// update manager both read (right "system"). Loop thread.
#pragma once

namespace zeb {

class Router;
struct ConsoleContext;

// GET /api/system/updates and POST /api/system/updates (docs/api.md).
void RegisterUpdateSettingsRoutes(Router& router, ConsoleContext& ctx);

}  // namespace zeb
