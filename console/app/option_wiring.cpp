/*
 * Registers callbacks that carry option changes to the output driver, so nothing takes effect
 * until a lifecycle step runs or the output is switched.
 */
#include "console/app/option_wiring.h"

#include <stdexcept>

#include "console/consolelocks/setup_option_controls.h"
#include "console/core/lifecycle_hooks.h"
#include "console/output/output.h"

namespace zeb {

void WireSetupOptions(SetupOptionControls& controls, LifecycleHooks& hooks, ConsoleContext& ctx, Output& output,
                      std::function<void()> show_kiosk) {
  hooks.On(LifecycleStep::kSettingsLoaded, "FillMonitorLists", [&controls] { controls.FillMonitorLists(); });
  hooks.On(LifecycleStep::kHideOutput, "OutputOff", [&output] { output.driver.SetOutputOn(false); });
  controls.on_output_switched = [&ctx, &output, show_kiosk = std::move(show_kiosk)](bool on) {
    output.driver.SetOutputOn(on);
    if (!on) return;
    if (show_kiosk) {
      try {
        show_kiosk();
      } catch (const std::runtime_error& e) {
        // A kiosk that fails to start is only reported; the rendering below still happens.
        ctx.ui.ShowMessage(e.what(), "error");
      }
    }
    // The rotation is optional, so it is checked first.
    if (ctx.with.rotation) ctx.with.rotation->RequestRender();
    output.driver.UpdateHTML();
  };
}

}  // namespace zeb
