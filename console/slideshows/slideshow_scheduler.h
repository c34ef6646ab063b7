// The "Slideshows Scheduler  " tab: the weekday plans, "Play" of the
// slideshow planned for the current hour of today, the once-a-second hour
// follow-up (HourTimer) that switches the player to the slideshow planned
// for a new hour or a new day, "Stop", and the enabled state of every
// slideshow control (SetSlideShowEditing).
//
// The follow-up reads a weekday's file only when the day changes, and looks
// the new day's plan up on that same tick, so the slideshow of hour 0 starts
// within a second of midnight.
//
// REQUIRES: loop thread.
#pragma once

#include <optional>
#include <string>

#include "common/loop/timer.h"
#include "console/core/console_context.h"
#include "console/slideshows/slide_player.h"
#include "console/slideshows/slideshow_creator.h"
#include "console/slideshows/weekly_schedule.h"

namespace zeb {

inline constexpr std::string_view kNoWeekday = "You have not selected a week day";
inline constexpr std::string_view kNoTime = "You have not selected a time";
inline constexpr std::string_view kNoPlaylist = "You have not selected Playlist";
inline constexpr std::string_view kControlsLocked = "The slide show controls are locked";
inline constexpr Millis kHourTimerInterval{1000};
inline constexpr int kNoHourSeen = 25;

class SlideShowScheduler {
 public:
  SlideShowScheduler(ConsoleContext& ctx, SlidePlayer& player, SlideShowCreator& creator);
  SlideShowScheduler(const SlideShowScheduler&) = delete;
  SlideShowScheduler& operator=(const SlideShowScheduler&) = delete;

  // The weekday picker.
  void ChooseWeekday(std::string_view weekday);
  // The scheduler's slideshow picker: it becomes the chosen slideshow and
  // the player's list.
  void ChooseSlideShow(const std::string& name);
  // Refused (Refusal) in this order: no weekday, no hour, no chosen slideshow.
  void Change(std::string_view weekday, std::optional<int> hour);
  void Clear(std::string_view weekday, std::optional<int> hour);
  // Refused without a weekday.
  void New(std::string_view weekday);
  void CopyFromPreviousDay(std::string_view weekday);

  // Plays today's slideshow of the current hour; with none (or one that
  // lists no image) the controls stay enabled and nothing plays.
  void Play();
  // "Play now": the saved slideshow plays at once, paused as a scheduled one
  // is (a picture or a voting screen in front of it), until Stop or the next
  // hour the schedule plans another. Refused (Refusal) when it has
  // no slide that is in the library.
  void PlayNow(const std::string& name);
  void Stop();

  // Sets the enabled state of the creator's and the scheduler's controls;
  // "Stop" gets the opposite, except that while the slideshow lock is on
  // it follows the flag too.
  void SetSlideShowEditing(bool enabled);
  // The slideshow lock was accepted with its new state.
  void LockChanged(bool locked);
  // "Auto Run Slide Shows": stored at once in the Setup table.
  void SetAutoRun(bool on);

  bool editing() const { return editing_; }
  bool stop_enabled() const { return stop_enabled_; }
  const std::string& chosen() const { return chosen_; }
  const std::string& playing_name() const { return playing_name_; }
  const std::string& selected_weekday() const { return selected_weekday_; }
  const WeeklySchedule& schedule() const { return schedule_; }
  Timer& hour_timer() { return hour_timer_; }

  std::string Today() const;
  int CurrentHour() const;

 private:
  void HourTimerTimer();
  void FollowHour();
  void RequireWeekdayAndHour(std::string_view weekday, std::optional<int> hour) const;
  // Both lists take the slideshow, as Play and the follow-up do.
  void Switch(const std::string& name);

  ConsoleContext& ctx_;
  SlidePlayer& player_;
  SlideShowCreator& creator_;
  WeeklySchedule schedule_;
  Timer hour_timer_;
  std::string selected_weekday_;
  std::string chosen_;
  std::string playing_name_;
  int last_hour_seen_ = kNoHourSeen;
  bool editing_ = true;
  bool stop_enabled_ = false;
};

}  // namespace zeb
