// A loopback TCP port no one listens on this moment, for a test or a
// benchmark that starts a program of its own on it. Test code only; any
// thread. Throws std::runtime_error when none can be had.
#pragma once

namespace zeb::testing {

int FreeLoopbackPort();

}  // namespace zeb::testing
