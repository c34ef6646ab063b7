/*
 * Builds the slideshow parts, ties them to the start-up and close steps, and assembles the JSON
 * state that the tabs show. At start-up the lock is applied before an automatic Play; at close
 * only the timers are halted. The state is put together anew on each call, with the slideshow and
 * library lists asked from the files object each time.
 */
#include "console/slideshows/slideshows.h"

#include "console/slideshows/slide_times.h"

namespace zeb {

using nlohmann::json;

// Members are built in the order the class declares them, not in the order of this list. The later
// ones take references to the earlier ones, so keep that order.
Slideshows::Slideshows(ConsoleContext& ctx, SlideScreen& screen)
    : ctx(ctx), files(ctx.home), player(ctx, files, screen), creator(ctx, files, player), scheduler(ctx, player, creator) {}

void Slideshows::HookLifecycle(LifecycleHooks& hooks) {
  hooks.On(LifecycleStep::kFillSchedule, "FillSchedule", [this] {
    // Until this step StateJson gives blank hour labels; the slideshow names of the rows do not
    // wait for it.
    grid_filled_ = true;
    ctx.notifier.Changed("slideshows");
  });
  hooks.On(LifecycleStep::kButtonsEnabled, "SlideShowLock", [this] { ButtonsEnabled(); });
  hooks.On(LifecycleStep::kStopTimers, "SlideShowTimers", [this] { StopTimers(); });
}

void Slideshows::ButtonsEnabled() {
  // Has to come before Play, which turns editing off when it starts a slideshow; the other way
  // round, this would turn it on again during play.
  scheduler.SetSlideShowEditing(!ctx.options.SlideShowLocked);
  if (ctx.options.AutoSlideShow) ctx.Guarded("PlayBtnClick - ", [this] { scheduler.Play(); });
}

void Slideshows::StopTimers() {
  // Halts the clocks alone: unlike the scheduler's Stop, it leaves the enabled flags and the
  // playing name as they are.
  scheduler.hour_timer().stop();
  player.Pause();
}

json Slideshows::StateJson() const {
  json times = json::array();
  for (const auto& t : kSlideTimes) times.push_back(t.caption);
  const SlideShowDraft& editor = creator.editor();
  const auto& schedule = scheduler.schedule();
  json grid = json::array();
  // Shows grid(), not the plan() that Play reads. After New the two differ until a weekday is
  // loaded again.
  for (int hour = 0; hour < kHours; ++hour)
    grid.push_back({{"hours", grid_filled_ ? HourLabel(hour) : ""}, {"slideshow", schedule.grid()[hour]}});
  return {
      {"slideshows", files.ListSlideShows()},
      {"library", files.LibraryFiles()},
      {"times", times},
      {"editor",
       {{"name", editor.name},
        {"template", editor.template_name},
        {"display", editor.display},
        {"interval", editor.interval},
        {"complete_bluff_show", editor.complete_bluff_show},
        {"slides", editor.slides}}},
      {"default_name", creator.default_name()},
      {"player",
       {{"playing", player.playing()},
        {"slideshow", scheduler.playing_name()},
        {"on_air", player.on_air()},
        {"slides", player.slides()},
        {"image_count", player.image_count()}}},
      {"schedule",
       {{"weekday", scheduler.selected_weekday()},
        {"loaded_weekday", schedule.loaded_weekday()},
        {"chosen", scheduler.chosen()},
        {"grid", grid},
        {"current_hour", scheduler.CurrentHour()}}},
      {"controls",
       {{"editing", scheduler.editing()},
        {"stop", scheduler.stop_enabled()},
        {"locked", ctx.options.SlideShowLocked},
        {"auto_run", ctx.options.AutoSlideShow}}},
  };
}

}  // namespace zeb
