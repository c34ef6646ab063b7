// The first passwords of a fresh install (docs/api.md, "Passwords and
// panels"): whether the console still needs them, and setting both. The
// setting is open to a browser on this PC, or to one that has logged in
// (with the master password, on a console that listens beyond this PC), so
// a fresh install on the network is not claimed by the first guest to look.
// Loop thread.
#pragma once

#include <string_view>

namespace zeb {

class ConsoleLocks;
class Router;

void RegisterFirstPasswordRoutes(Router& router, ConsoleLocks& locks);

// True for an address of this machine's loopback ("127.0.0.1", "::1",
// "::ffff:127.0.0.1").
bool IsLoopbackAddress(std::string_view address);

}  // namespace zeb
