// The display rotation: takes authorised messages from the "Stack" queue onto
// the screen list one at a time. Two timers drive it. MsgInterval makes one
// rotation step per tick and then stops; OuputTimer (1000 ms, 8000 ms for its
// first tick, or a timed screen's display time) starts MsgInterval again,
// ends timed screens and performs renders asked for through UpDateHTMLNow.
// It also implements RotationControl, the timed-screen protocol that vote
// screens, pictures and quick images follow.
//
// The display queries keep the number of displayed messages that was in force
// when start-up took the settings (TakeSettings); a later change of
// DisplayCount changes how many entries are cleared and rendered, not how
// many rows are read, until the next start.
//
// REQUIRES: loop thread for everything.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/loop/timer.h"
#include "console/core/collaborators.h"
#include "console/core/console_context.h"

namespace zeb {

class DisplayRotation final : public RotationControl {
 public:
  static constexpr Millis kFirstOutputTick{8000};
  static constexpr Millis kOutputTick{1000};

  // Takes the settings at once (see TakeSettings). Both timers start stopped.
  explicit DisplayRotation(ConsoleContext& ctx);
  DisplayRotation(const DisplayRotation&) = delete;
  DisplayRotation& operator=(const DisplayRotation&) = delete;

  // Start-up, once the settings are loaded: the rotation interval from
  // settings.setup.MSGInterval and the display queries' N from
  // ctx.DisplayCount.
  void TakeSettings();
  // End of start-up (templates present): the first output tick after 8000 ms
  // renders; the rotation starts at that tick.
  void Start();
  // Shutdown: both timers stop.
  void Stop();

  // One rotation step: the oldest "Stack" row becomes "Authorised", with
  // its TimeStamp set to the time it entered the screen list (so it heads
  // the list), and the list is refilled and rendered. Nothing happens on an
  // empty stack.
  void CheckAndUpdate();
  // Copies the display query's rows into ctx.displayed, entry 1 first.
  void FillDisplayList();
  // Deletes the displayed message id from the screen list and renders the
  // list with one message fewer. The page has asked "Delete Message?" first.
  // False (and nothing changed) when no displayed row has that id.
  bool DeleteMsg(std::int64_t id);

  // The "Displayed messages " tab: the display-grid query's rows.
  std::vector<Row> DisplayGridRows();

  // Pickers. The interval and the number of displayed messages are stored
  // in "zebconf.ini" as list positions; the quick display time lives for
  // the run. REQUIRES: position within its list (std::out_of_range otherwise).
  void SetMessageInterval(int position);
  void SetDisplayCount(int position);
  void SetQuickDisplayTime(int position);
  std::optional<int> quick_display_position() const { return quick_display_position_; }

  // Runs at every output tick after the rotation timer was started: the
  // subsystems whose state the tick resets (output window, slideshow
  // timers, picture flags) hook in here.
  void AddOutputTickListener(std::function<void()> listener);
  // Runs when a timed screen has been rendered. The output window shows its
  // HTML panel here too: before the first output tick a timed screen would
  // otherwise stay hidden for its whole display time, as it puts that tick
  // off.
  void AddTimedScreenListener(std::function<void()> listener);

  // RotationControl
  void StartRotationIfStopped() override;
  void ShowTimedScreen(const std::string& stored_template, Millis display_time) override;
  Millis QuickDisplayTime() const override;
  void RequestRender() override;

  bool UpDateHTMLNow() const { return update_html_now_; }
  const Timer& msg_interval() const { return msg_interval_; }
  const Timer& output_timer() const { return output_timer_; }
  int query_count() const { return query_count_; }
  // The display query's text ("... LIMIT N"), also the display-grid query's.
  const std::string& display_query() const { return display_query_; }

 private:
  void OnMsgInterval();
  void OnOutputTimer();
  void UpdateHTML();
  std::string ScreenEntryStamp();
  // Rotation is off for the run when a default template was missing at
  // start-up, and once closing has begun.
  bool MayRotate() const { return !ctx_.templates_missing && !ctx_.closing; }

  ConsoleContext& ctx_;
  int query_count_;
  std::string display_query_;
  Timer msg_interval_;
  Timer output_timer_;
  bool update_html_now_ = false;
  std::optional<int> quick_display_position_;
  std::vector<std::function<void()>> output_tick_listeners_;
  std::vector<std::function<void()>> timed_screen_listeners_;
};

}  // namespace zeb
