// The screen output subsystem as the composition root builds it: the output
// driver, the template manager, the quick images, the show player link and
// the list of output screens, wired to each other. Install() makes the driver the console's
// ScreenOutput; HookLifecycle() hangs the start-up and close work on the
// core's steps (HTML fragments, quick image buttons, template lists, the
// first output tick, the show player).
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include "console/core/console_context.h"
#include "console/core/lifecycle_hooks.h"
#include "console/output/bluff_link.h"
#include "console/output/output_driver.h"
#include "console/output/quick_images.h"
#include "console/output/screen_registry.h"
#include "console/output/screen_settings.h"
#include "console/output/template_manager.h"

namespace zeb {

class DisplayRotation;

class Output {
 public:
  explicit Output(ConsoleContext& ctx);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output();

  // Sets ctx.with.output.
  void Install();
  // The first output tick of the rotation shows the HTML panel, and so does
  // a timed screen asked for before it.
  void WatchOutputTicks(DisplayRotation& rotation);
  void HookLifecycle(LifecycleHooks& hooks);

  ConsoleContext& ctx;
  OutputDriver driver;
  BluffLink bluff;
  TemplateManager templates;
  QuickImages quick_images;
  ScreenSettings screen_settings;
  ScreenRegistry screens;

 private:
  void LoadScreenSettings();
};

}  // namespace zeb
