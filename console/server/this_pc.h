// Whether a request comes from the venue PC itself. The PC is known by the
// peer's address alone (loopback), whichever listener took the connection:
// what only the operator at the PC may do (the master password, the first
// passwords, the room kept for the console and its output screen) asks this.
// Tests that have no second machine give the server a policy of their own
// (ServerOptions::is_this_pc). Any thread.
#pragma once

#include <functional>
#include <string_view>

namespace zeb {

// True for an address of this machine's loopback ("127.0.0.1", "::1",
// "::ffff:127.0.0.1").
bool IsLoopbackAddress(std::string_view address);

// The peer's address as text -> whether it is the PC itself.
using ThisPcPolicy = std::function<bool(std::string_view address)>;

}  // namespace zeb
