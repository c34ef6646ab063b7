// The stand-in show player (bluff_test_player.sh) for tests that need one
// running: started on a link and waited for until it reports its handle, its
// command log going nowhere. Test code only.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "console/output/bluff_link.h"
#include "console/testing/test_console.h"

namespace zeb::testing {

inline std::filesystem::path TestPlayerProgram() {
  return std::filesystem::path(__FILE__).parent_path() / "bluff_test_player.sh";
}

// True once the player runs and has reported its handle.
inline bool StartTestPlayer(BluffLink& link, TestConsole& console) {
  setenv("BLUFF_TEST_LOG", "/dev/null", 1);
  return link.Start(TestPlayerProgram().string()) &&
         console.loop().run_until([&] { return link.BluffTitlerHandle() > 0; });
}

}  // namespace zeb::testing
