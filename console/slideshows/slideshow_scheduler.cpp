/*
 * Decides which slideshow plays and which controls are enabled. Play and PlayNow put a slideshow
 * into the player and the editor through Switch, turn editing off and start the hour timer. Its
 * ticks lead to FollowHour, which compares the clock with last_hour_seen_ and the loaded weekday.
 * The weekday picker and the follow-up share one schedule_, so the loaded day need not be today.
 */
#include "console/slideshows/slideshow_scheduler.h"

#include "common/text/date_format.h"

namespace zeb {

SlideShowScheduler::SlideShowScheduler(ConsoleContext& ctx, SlidePlayer& player, SlideShowCreator& creator)
    : ctx_(ctx),
      player_(player),
      creator_(creator),
      schedule_(ctx),
      hour_timer_(ctx.loop, kHourTimerInterval, [this] { HourTimerTimer(); }) {}

std::string SlideShowScheduler::Today() const { return FormatDateTime("dddd", ctx_.loop.wall_now()); }

// Base ten makes a leading zero harmless: "08" gives 8. The result is used as an index into the
// day's plan.
int SlideShowScheduler::CurrentHour() const { return std::stoi(FormatDateTime("hh", ctx_.loop.wall_now())); }

void SlideShowScheduler::ChooseWeekday(std::string_view weekday) {
  if (!IsWeekday(weekday)) throw Refusal(std::string(kNoWeekday));
  selected_weekday_ = std::string(weekday);
  schedule_.LoadSchedule(weekday);
}

void SlideShowScheduler::ChooseSlideShow(const std::string& name) {
  chosen_ = name;
  player_.Take(player_.LoadSlideShow(name));
}

void SlideShowScheduler::RequireWeekdayAndHour(std::string_view weekday, std::optional<int> hour) const {
  if (!IsWeekday(weekday)) throw Refusal(std::string(kNoWeekday));
  if (!hour || *hour < 0 || *hour >= kHours) throw Refusal(std::string(kNoTime));
}

void SlideShowScheduler::Change(std::string_view weekday, std::optional<int> hour) {
  RequireWeekdayAndHour(weekday, hour);
  if (chosen_.empty()) throw Refusal(std::string(kNoPlaylist));
  selected_weekday_ = std::string(weekday);
  schedule_.SetHour(weekday, *hour, chosen_);
}

void SlideShowScheduler::Clear(std::string_view weekday, std::optional<int> hour) {
  RequireWeekdayAndHour(weekday, hour);
  selected_weekday_ = std::string(weekday);
  schedule_.SetHour(weekday, *hour, "");
}

void SlideShowScheduler::New(std::string_view weekday) {
  if (!IsWeekday(weekday)) throw Refusal(std::string(kNoWeekday));
  selected_weekday_ = std::string(weekday);
  schedule_.New(weekday);
}

void SlideShowScheduler::CopyFromPreviousDay(std::string_view weekday) {
  if (!IsWeekday(weekday)) throw Refusal(std::string(kNoWeekday));
  selected_weekday_ = std::string(weekday);
  schedule_.CopyFromPreviousDay(weekday);
  if (!chosen_.empty()) player_.Take(player_.LoadSlideShow(chosen_));
}

void SlideShowScheduler::Switch(const std::string& name) {
  // One load serves both the player and the editor, so they show the same slideshow. If it throws,
  // both and playing_name_ stay as they were.
  const LoadedSlideShow slideshow = player_.LoadSlideShow(name);
  player_.Take(slideshow);
  creator_.Show(slideshow);
  playing_name_ = name;
}

void SlideShowScheduler::Play() {
  const std::string today = Today();
  schedule_.LoadSchedule(today);
  selected_weekday_ = today;
  const int hour = CurrentHour();
  const std::string entry = schedule_.plan()[static_cast<std::size_t>(hour)];
  chosen_ = entry;
  Switch(entry);
  if (player_.image_count() == 0) {
    playing_name_.clear();
    // Nothing plays: the controls are as the slideshow lock leaves them.
    SetSlideShowEditing(!ctx_.options.SlideShowLocked);
    return;
  }
  SetSlideShowEditing(false);
  // Marks this hour as handled, so the first tick does not load the same slideshow again.
  last_hour_seen_ = hour;
  hour_timer_.start();
  player_.Start();
}

void SlideShowScheduler::PlayNow(const std::string& name) {
  // Loaded here just for the checks, so a refusal leaves the chosen name, the player's list and
  // the editor unchanged.
  const LoadedSlideShow slideshow = player_.LoadSlideShow(name);
  if (!slideshow.found) throw Refusal("There is no slide show named \"" + name + "\"");
  if (slideshow.slides.empty()) throw Refusal("The slide show \"" + name + "\" has no slides to play");
  chosen_ = name;
  Switch(name);
  SetSlideShowEditing(false);
  last_hour_seen_ = CurrentHour();
  hour_timer_.start();
  player_.Start();
}

void SlideShowScheduler::Stop() {
  hour_timer_.stop();
  player_.Stop();
  playing_name_.clear();
  // The value 25 equals no hour of the day, so it cannot be taken for one already handled.
  last_hour_seen_ = kNoHourSeen;
  SetSlideShowEditing(!ctx_.options.SlideShowLocked);
}

void SlideShowScheduler::HourTimerTimer() {
  if (!player_.playing()) return;
  ctx_.Guarded("HourTimerTimer - ", [this] { FollowHour(); });
}

void SlideShowScheduler::FollowHour() {
  const std::string today = Today();
  const int hour = CurrentHour();
  // With today's plan loaded and 14 seen, ticks return here until 15:00. The weekday is compared
  // too, as the same hour of another day has its own plan.
  if (hour == last_hour_seen_ && schedule_.loaded_weekday() == today) return;
  if (schedule_.loaded_weekday() != today) {
    schedule_.LoadSchedule(today);
    selected_weekday_ = today;
  }
  last_hour_seen_ = hour;
  const std::string entry = schedule_.plan()[static_cast<std::size_t>(hour)];
  // An hour without a plan leaves the slideshow of the hour before playing.
  if (!entry.empty()) Switch(entry);
  ctx_.notifier.Changed("slideshows");  // the grid marks the new hour
}

// Without the lock, false during play enables Stop and true when idle disables it. With the lock
// on, false disables the editing controls and Stop alike.
void SlideShowScheduler::SetSlideShowEditing(bool enabled) {
  editing_ = enabled;
  // A locked, playing console cannot be stopped without the password.
  stop_enabled_ = ctx_.options.SlideShowLocked ? enabled : !enabled;
  ctx_.notifier.Changed("slideshows");
}

void SlideShowScheduler::LockChanged(bool locked) {
  // The lock is read again from ctx_.options for Stop, so the option must hold the new value
  // before this call. During play, editing stays off even when the lock is released.
  SetSlideShowEditing(player_.playing() ? false : !locked);
}

void SlideShowScheduler::SetAutoRun(bool on) {
  // Only the Setup row with the lowest rowid is changed. The option in memory follows the update,
  // so a throw from the database leaves it at its old value.
  ctx_.db.execute("UPDATE Setup SET AutoSlideShow = ? WHERE rowid = (SELECT MIN(rowid) FROM Setup)", on);
  ctx_.options.AutoSlideShow = on;
  ctx_.notifier.Changed("slideshows");
}

}  // namespace zeb

