// The password guard's API (docs/api.md, "Passwords and panels"): unlock and
// lock a guarded panel for this browser session, the slideshow lock, the two
// change-password forms and the install-mode flag. Loop thread.
#pragma once

namespace zeb {

class ConsoleLocks;
class MainWindow;
class Router;
struct ConsoleContext;

void RegisterLockRoutes(Router& router, ConsoleContext& ctx, ConsoleLocks& locks, MainWindow& main_window);

}  // namespace zeb
