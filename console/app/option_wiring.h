// Where the option controls of System Setup take their further effect: the
// composition root and the tests that check those effects wire them alike.
//   EnableOutput on   the output page shows the screen again, the kiosk
//                     browser is started when it is not running, and the
//                     screen is rendered at once
//   EnableOutput off  the output page goes dark (also at start-up when the
//                     setting is off)
// and the monitor lists are filled once the settings are loaded.
//
// REQUIRES: loop thread; everything outlives the hooks.
#pragma once

#include <functional>

namespace zeb {

class LifecycleHooks;
class Output;
class SetupOptionControls;
struct ConsoleContext;

void WireSetupOptions(SetupOptionControls& controls, LifecycleHooks& hooks, ConsoleContext& ctx, Output& output,
                      std::function<void()> show_kiosk);

}  // namespace zeb
