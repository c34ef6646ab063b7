// The slideshows subsystem as the composition root builds it: the slideshow
// files and image library, the player, the creator and the weekly
// scheduler, wired to each other. HookLifecycle() hangs the start-up and
// close work on the core's steps (the schedule grid, the lock box and the
// auto-run "Play", the timers at close).
//
// REQUIRES: loop thread; ctx and screen outlive it.
#pragma once

#include <nlohmann/json.hpp>

#include "console/core/console_context.h"
#include "console/core/lifecycle_hooks.h"
#include "console/core/slide_screen.h"
#include "console/slideshows/slide_player.h"
#include "console/slideshows/slideshow_creator.h"
#include "console/slideshows/slideshow_files.h"
#include "console/slideshows/slideshow_scheduler.h"

namespace zeb {

class Slideshows {
 public:
  Slideshows(ConsoleContext& ctx, SlideScreen& screen);
  Slideshows(const Slideshows&) = delete;
  Slideshows& operator=(const Slideshows&) = delete;

  void HookLifecycle(LifecycleHooks& hooks);

  // Start-up, once the buttons are enabled: the lock box and the controls
  // from the slideshow lock, then "Play" when "Auto Run Slide Shows" is set.
  void ButtonsEnabled();
  // Close: every timer of the player and the follow-up stops.
  void StopTimers();

  // Everything both tabs show (docs/api.md, "Slideshows").
  nlohmann::json StateJson() const;

  ConsoleContext& ctx;
  SlideShowFiles files;
  SlidePlayer player;
  SlideShowCreator creator;
  SlideShowScheduler scheduler;

 private:
  bool grid_filled_ = false;
};

}  // namespace zeb
