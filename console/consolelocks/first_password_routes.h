// The first passwords of a fresh install (docs/api.md, "Passwords and
// panels"): whether the console still needs them, and setting both. The
// setting is open only to a browser on the PC itself (Request::from_this_pc),
// so a fresh install on the network is not claimed by the first guest to
// look. Loop thread.
#pragma once

namespace zeb {

class ConsoleLocks;
class Router;

void RegisterFirstPasswordRoutes(Router& router, ConsoleLocks& locks);

}  // namespace zeb
