// This machine's own address on a network other than loopback, for tests
// that must reach the real server as another device would: a server bound
// there and a client connecting from there is, by its peer address, not the
// venue PC. nullopt on a machine that has none (the test then skips).
#pragma once

#include <optional>
#include <string>

namespace zeb::testing {

// The first IPv4 address of an interface that is up and not loopback.
std::optional<std::string> LanAddressOfThisMachine();

}  // namespace zeb::testing
