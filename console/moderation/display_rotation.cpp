#include "console/moderation/display_rotation.h"

#include <stdexcept>

#include "common/db/message_state.h"
#include "common/db/db_time.h"
#include "common/db/queries.h"
#include "common/settings/list_positions.h"
#include "common/settings/setting_keys.h"
#include "console/moderation/display_times.h"

namespace zeb {
namespace {

constexpr std::string_view kPromoteToScreen =
    "UPDATE Messages SET State = ?, TimeStamp = ? WHERE id = ? AND State = ?";
constexpr std::string_view kNewestOnScreen =
    "SELECT max(TimeStamp) AS newest FROM Messages WHERE State = ?";
constexpr std::string_view kDeleteDisplayed = "DELETE FROM Messages WHERE id = ? AND State = ?";

TMessages EntryFromRow(const Row& row) {
  TMessages entry;
  entry.id = row["id"].as_text();
  entry.Number = row["Number"].as_text();
  entry.UserID = row["UserID"].as_text();
  entry.User = row["User"].as_text();
  // A null or empty gender must not leave the previous occupant's in place.
  entry.Gender = row["Gender"].as_text();
  entry.Msg = row["Msg"].as_text();
  entry.Time = row["Time"].as_text();
  entry.ActiveChatUser = row["ActiveChatUser"].as_bool();
  entry.BubbleTracker = static_cast<std::int32_t>(row["BubbleTracker"].as_int());
  return entry;
}

}  // namespace

DisplayRotation::DisplayRotation(ConsoleContext& ctx)
    : ctx_(ctx),
      query_count_(ctx.DisplayCount),
      display_query_(queries::DisplayMsgQuery(ctx.DisplayCount)),
      msg_interval_(ctx.loop, MessageDisplayInterval(ctx.settings.setup.MSGInterval), [this] { OnMsgInterval(); }),
      output_timer_(ctx.loop, kFirstOutputTick, [this] { OnOutputTimer(); }) {
  TakeSettings();
}

void DisplayRotation::TakeSettings() {
  query_count_ = ctx_.DisplayCount;
  display_query_ = queries::DisplayMsgQuery(query_count_);
  msg_interval_.set_interval(MessageDisplayInterval(ctx_.settings.setup.MSGInterval));
}

void DisplayRotation::Start() {
  if (!MayRotate()) return;
  output_timer_.set_interval(kFirstOutputTick);
  output_timer_.start();
  update_html_now_ = true;
}

void DisplayRotation::Stop() {
  msg_interval_.stop();
  output_timer_.stop();
}

void DisplayRotation::OnMsgInterval() {
  ctx_.logs.WriteEventLog("MsgIntervalTimer - Calling CheckAndUpdate ");
  msg_interval_.stop();
  // A failing step leaves the rotation stopped until the next output tick.
  ctx_.Guarded("CheckAndUpdate - ", [this] { CheckAndUpdate(); });
}

void DisplayRotation::CheckAndUpdate() {
  const auto oldest = ctx_.db.query_one(queries::MsgStackQuery + " LIMIT 1");
  if (!oldest) return;
  ctx_.logs.WriteEventLog("CheckAndUpdate Function - MsgStackQuery.RecordCount is > 0");
  ctx_.db.execute(kPromoteToScreen, StoredState(MessageState::kAuthorised), ScreenEntryStamp(), (*oldest)["id"].as_int(),
                  StoredState(MessageState::kStack));
  FillDisplayList();
  ctx_.logs.WriteEventLog("CheckAndUpdate - Calling UpdateHTML ");
  UpdateHTML();
  ctx_.RefreshCounts();
}

// The screen list shows its newest rows by TimeStamp, so a message entering
// it takes the time it entered: its arrival time would sort a message
// authorised late below newer ones, never to be shown. The stamp is later
// than every row already on the list, also when the clock has not moved
// on or went back, since equal stamps fall back to arrival order.
std::string DisplayRotation::ScreenEntryStamp() {
  WallTime stamp = ctx_.loop.wall_now();
  const auto newest = ctx_.db.query_one(kNewestOnScreen, StoredState(MessageState::kAuthorised));
  if (newest && !(*newest)["newest"].is_null()) {
    const std::string newest_text = (*newest)["newest"].as_text();
    if (newest_text >= ToDbTime(stamp)) {
      try {
        stamp = FromDbTime(newest_text) + Millis(1);
      } catch (const DatabaseError&) {
        // A stamp we did not write: the clock's time is all we have.
      }
    }
  }
  return ToDbTime(stamp);
}

void DisplayRotation::FillDisplayList() {
  int k = 1;
  for (const Row& row : ctx_.db.query(display_query_)) {
    if (k > DisplayedMessages::kCapacity) break;
    ctx_.displayed.entry(k++) = EntryFromRow(row);
  }
}

bool DisplayRotation::DeleteMsg(std::int64_t id) {
  if (ctx_.db.execute(kDeleteDisplayed, id, StoredState(MessageState::kAuthorised)) == 0) return false;
  ctx_.displayed.Clear(ctx_.DisplayCount);
  ctx_.logs.WriteEventLog("DeleteMsg - Calling CheckAndUpdate ");
  ctx_.RefreshCounts();
  FillDisplayList();
  ctx_.RefreshCounts();
  UpdateHTML();
  return true;
}

std::vector<Row> DisplayRotation::DisplayGridRows() { return ctx_.db.query(display_query_); }

void DisplayRotation::SetMessageInterval(int position) {
  if (!MessageIntervalSeconds(position)) throw std::out_of_range("no interval at position " + std::to_string(position));
  WriteSetting(ctx_.zebconf, setting::MSGInterval, position);
  ctx_.settings.setup.MSGInterval = position;
  msg_interval_.stop();
  msg_interval_.set_interval(MessageDisplayInterval(position));
  if (MayRotate()) msg_interval_.start();
}

void DisplayRotation::SetDisplayCount(int position) {
  const std::optional<int> count = DisplayedMessageCountAt(position);
  if (!count) throw std::out_of_range("no display count at position " + std::to_string(position));
  WriteSetting(ctx_.zebconf, setting::NumberDisplayedMSG, position);
  ctx_.settings.setup.NumberDisplayedMSG = position;
  ctx_.DisplayCount = *count;
}

void DisplayRotation::SetQuickDisplayTime(int position) {
  if (position < 0 || position >= static_cast<int>(QuickDisplayTimeList().size()))
    throw std::out_of_range("no display time at position " + std::to_string(position));
  quick_display_position_ = position;
}

void DisplayRotation::AddOutputTickListener(std::function<void()> listener) {
  output_tick_listeners_.push_back(std::move(listener));
}

void DisplayRotation::AddTimedScreenListener(std::function<void()> listener) {
  timed_screen_listeners_.push_back(std::move(listener));
}

void DisplayRotation::OnOutputTimer() {
  output_timer_.stop();
  // A running rotation timer keeps its phase: starting it again would push
  // its tick back by a second at every output tick.
  if (!msg_interval_.enabled()) msg_interval_.start();
  output_timer_.set_interval(kOutputTick);
  // The timer was stopped above: a failing render must not leave it stopped
  // for the rest of the night (the next tick tries the render again).
  ctx_.Guarded("OutputTimer - ", [this] {
    for (const auto& listener : output_tick_listeners_) listener();
    if (update_html_now_) {
      UpdateHTML();
      update_html_now_ = false;
      ctx_.logs.WriteEventLog("UpDateHTMLNow - Set FALSE by OutputTimerimer (2)");
    }
  });
  output_timer_.start();
}

void DisplayRotation::StartRotationIfStopped() {
  if (MayRotate() && !msg_interval_.enabled()) msg_interval_.start();
}

void DisplayRotation::ShowTimedScreen(const std::string& stored_template, Millis display_time) {
  msg_interval_.stop();
  output_timer_.stop();
  output_timer_.set_interval(display_time);
  if (MayRotate()) output_timer_.start();
  if (ctx_.with.output) {
    ctx_.with.output->SetCurrentTemplate(stored_template);
    UpdateHTML();
    ctx_.with.output->SetCurrentTemplate(ctx_.settings.style.MessageTemplate);
  }
  for (const auto& listener : timed_screen_listeners_) listener();
  update_html_now_ = true;
}

Millis DisplayRotation::QuickDisplayTime() const { return QuickDisplayTimeAt(quick_display_position_); }

void DisplayRotation::RequestRender() { update_html_now_ = true; }

void DisplayRotation::UpdateHTML() {
  if (ctx_.with.output) ctx_.with.output->UpdateHTML();
}

}  // namespace zeb
