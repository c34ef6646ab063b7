// The password guard's API (docs/api.md, "Passwords and panels"): unlock and
// lock a guarded panel for this browser session, the slideshow lock, the two
// change-password forms and the install-mode flag. A typed password is
// checked off the loop, under the server's lock-out per address
// (Request::password_checks). Loop thread.
#pragma once

#include <functional>
#include <string>

#include "console/server/password_checks.h"

namespace zeb {

class ConsoleLocks;
class MainWindow;
class Router;
struct ConsoleContext;

void RegisterLockRoutes(Router& router, ConsoleContext& ctx, ConsoleLocks& locks, MainWindow& main_window);

// The login page's check (ServerOptions::check_login): what CheckLogin
// accepts, made on the loop thread to run on a worker.
std::function<PasswordCheck(const std::string& typed, bool from_this_pc)> LoginCheck(const ConsoleLocks& locks);

}  // namespace zeb
