// The slideshow player: shows the slides of one slideshow on the output
// screen in a loop, each for its display time, with the message screen in
// between until the interval has passed. Two timers drive it:
// SlideShowIntervalTimer puts the next slide up and starts both timers;
// SlideShowDisplayTimer ends the slide (the message screen, or the picture
// a Photos display holds, returns) and stops itself. Other screens pause the
// player by stopping both (Pause); the output tick starts them again.
//
// A BluffTitler slide of a slideshow with "CompleteBluffShow" holds both
// timers until the show player reports the end of the show (ShowEnded), or
// at the latest kLongestShowHold later, so a player that never reports does
// not stop the slideshow for the night.
//
// REQUIRES: loop thread for everything.
#pragma once

#include <string>
#include <vector>

#include "common/loop/timer.h"
#include "console/core/console_context.h"
#include "console/core/slide_screen.h"
#include "console/slideshows/slideshow_files.h"

namespace zeb {

inline constexpr Millis kLongestShowHold{300000};

// A slideshow as LoadSlideShow reads it: the slides whose files are in the
// library, in order, and the number of "IMAGES" lines, present or not.
struct LoadedSlideShow {
  std::string name;
  bool found = false;
  SlideShowSettings settings;
  std::vector<std::string> slides;
  int image_count = 0;
};

class SlidePlayer {
 public:
  SlidePlayer(ConsoleContext& ctx, const SlideShowFiles& files, SlideScreen& screen);
  SlidePlayer(const SlidePlayer&) = delete;
  SlidePlayer& operator=(const SlidePlayer&) = delete;

  // Reads the slideshow; a missing file gives found = false and no slides.
  // Throws FileError when the file cannot be read.
  LoadedSlideShow LoadSlideShow(const std::string& name) const;
  // Makes it the player list, from its first slide, with its display time,
  // interval, template and complete-show flag (which a playing player uses
  // from its next slide on).
  void Take(const LoadedSlideShow& slideshow);

  // SlideShowPlaying; the first slide follows at once.
  void Start();
  // Stops both timers; the screen returns to the messages, or to the
  // picture template while a Photos display or the auto slideshow holds it.
  void Stop();
  // Another screen takes over: both timers stop until the next output tick.
  void Pause();
  // Each output tick of the display rotation: a paused player goes on.
  void OnOutputTick();
  // The show player reports the end of its show ("BluffTitlerStop").
  void ShowEnded();

  bool playing() const { return playing_; }
  bool bluff_show_running() const { return bluff_show_running_; }
  const std::vector<std::string>& slides() const { return slides_; }
  int image_count() const { return image_count_; }
  std::size_t position() const { return position_; }
  // The library file of the slide now or last on air; empty before the first.
  const std::string& on_air() const { return on_air_; }
  const std::string& slideshow_template() const { return slideshow_template_; }
  const Timer& interval_timer() const { return interval_timer_; }
  const Timer& display_timer() const { return display_timer_; }
  Timer& interval_timer() { return interval_timer_; }
  Timer& display_timer() { return display_timer_; }

  // The template file a "Template" name stands for in "Templates.ini"; empty when not listed.
  std::string TemplateFileOf(const std::string& template_name) const;

 private:
  void IntervalTimerTimer();
  void PlayListTimerTimer();
  void EndOfSlide();
  void StartBoth();
  std::string ReturnTemplate(bool stopping) const;

  ConsoleContext& ctx_;
  const SlideShowFiles& files_;
  SlideScreen& screen_;
  Timer interval_timer_;  // SlideShowIntervalTimer
  Timer display_timer_;   // SlideShowDisplayTimer

  std::vector<std::string> slides_;
  int image_count_ = 0;
  std::size_t position_ = 0;
  int display_index_ = 0;
  int interval_index_ = 0;
  bool complete_bluff_show_ = false;
  std::string slideshow_template_;
  bool playing_ = false;
  bool bluff_show_running_ = false;
  SteadyTime show_hold_since_{};
  std::string on_air_;
};

}  // namespace zeb
