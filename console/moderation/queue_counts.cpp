/*
 * Turns changes of message states and request lists into captions, statistics and change notices
 * for the pages. A refresh first folds the watch's news into the two change logs, then builds a
 * new view from the counts, and last tells each topic whose version or content differs from what
 * was told before. RefreshCounts gathers many asks into one posted refresh, while RefreshNow runs
 * the same steps at once.
 */
#include "console/moderation/queue_counts.h"

namespace zeb {
namespace {

const std::string_view kAwaitingState = StoredState(MessageState::kAuth);
const std::string_view kStackState = StoredState(MessageState::kStack);

// The outer blanks belong to the caption: "Requests" with 1 gives " Requests (1) ".
std::string Caption(const char* name, std::int64_t count) {
  return std::string(" ") + name + " (" + std::to_string(count) + ") ";
}

}  // namespace

nlohmann::json QueueCountsView::ToJson() const {
  // An array keeps the box's order from top to bottom; a JSON object would sort its keys.
  nlohmann::json stats_json = nlohmann::json::array();
  for (const auto& [caption, value] : stats) stats_json.push_back({{"caption", caption}, {"value", value}});
  return {{"awaiting", awaiting},
          {"stack", stack},
          {"captions",
           {{"auth", auth_caption},
            {"stack", stack_caption},
            {"operator", operator_caption},
            {"birthday", birthday_caption},
            {"request", request_caption},
            {"private", private_caption}}},
          {"totalUsers", total_users},
          {"stats", stats_json}};
}

QueueCounts::QueueCounts(ConsoleContext& ctx, const RequestLists& lists)
    : ctx_(ctx), lists_(lists), watch_(ctx.db) {}

void QueueCounts::RefreshCounts() {
  if (posted_) return;
  posted_ = true;
  // The task may outlive this object, so the weak pointer is checked before any member is touched.
  ctx_.loop.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    // Cleared before the refresh, so an ask made during it posts another one instead of being
    // lost.
    posted_ = false;
    // With the last look at 10.0 s, a refresh at 10.4 s skips other programs' writes and one at
    // 11.0 s looks again.
    const bool look = ctx_.loop.steady_now() - looked_at_other_programs_ >= kLookAtOtherProgramsEvery;
    ctx_.Guarded("RefreshCounts - ", [this, look] { Refresh(look); });
  });
}

void QueueCounts::Fold(bool look_at_other_programs) {
  if (look_at_other_programs) looked_at_other_programs_ = ctx_.loop.steady_now();
  const MessageStateWatch::Update update = watch_.Fold(look_at_other_programs);
  // A recount does not say which rows changed. Forgetting makes a page with an older version read
  // its queue from the start.
  if (update.recounted) {
    awaiting_changes_.Forget(watch_.version(kAwaitingState));
    stack_changes_.Forget(watch_.version(kStackState));
    return;
  }
  for (const MessageStateWatch::Change& change : update.changes) {
    for (auto [state, log] : {std::pair{kAwaitingState, &awaiting_changes_}, std::pair{kStackState, &stack_changes_}}) {
      // A message moving from awaiting to the stack is recorded in both logs, as it left one and
      // entered the other. One that changes within a queue matches on both sides but is recorded
      // once.
      if ((change.had_old && SameMessageState(change.old_state, state)) ||
          (change.has_new && SameMessageState(change.new_state, state)))
        log->Record(change.version, change.id);
    }
  }
}

void QueueCounts::Notify(std::uint64_t& last, std::uint64_t now, const char* topic) {
  // The first refresh tells every topic, even at version 0, which equals the starting value of
  // last.
  if (refreshed_ && last == now) return;
  last = now;
  ctx_.notifier.Changed(topic, {{"version", now}});
}

void QueueCounts::Refresh(bool look_at_other_programs) {
  Fold(look_at_other_programs);
  const std::int64_t awaiting = watch_.count(kAwaitingState);
  const std::int64_t stack = watch_.count(kStackState);
  const std::size_t birthdays = lists_.size(RequestListKind::kBirthday);
  const std::size_t requests = lists_.size(RequestListKind::kRequest);
  const std::size_t privates = lists_.size(RequestListKind::kPrivate);
  const SessionCounters& c = ctx_.counters;

  QueueCountsView v;
  v.awaiting = static_cast<int>(awaiting);
  v.stack = static_cast<int>(stack);
  v.auth_caption = Caption("Authorise Messages", awaiting);
  v.stack_caption = Caption("Message Stack", stack);
  // Sums the three lists: 2 private messages, 1 request and 0 birthdays give " Operator Messages
  // (3) ".
  v.operator_caption = Caption("Operator Messages", static_cast<std::int64_t>(privates + requests + birthdays));
  v.birthday_caption = Caption("Birthday Requests", static_cast<std::int64_t>(birthdays));
  v.request_caption = Caption("Requests", static_cast<std::int64_t>(requests));
  v.private_caption = Caption("Private Messages", static_cast<std::int64_t>(privates));
  v.total_users = "Total Users: " + std::to_string(c.UserCount);
  v.stats = {
      {"Session Name", ctx_.session.name},
      {"Number of users in database", std::to_string(c.UserCount)},
      {"Messages this session", std::to_string(c.SessionMessageCount)},
      {"Unique numbers this session", std::to_string(c.SessionNewUsers)},
      {"Messages awaiting authorisation", std::to_string(awaiting)},
      {"Messages in message stack", std::to_string(stack)},
      {"Birthday requests", std::to_string(birthdays)},
      {"Requests", std::to_string(requests)},
      {"Private messages", std::to_string(privates)},
      {"Votes received this session", std::to_string(c.SessionVoteCount)},
      {"riraZEZA this session", std::to_string(c.SessionRiraZezaCount)},
      {"Groups joined this session", std::to_string(c.SessionGroupJoins)},
  };
  if (ctx_.ui.Label("info") != v.total_users) ctx_.ui.SetLabel("info", v.total_users);

  Notify(told_auth_, awaiting_changes_.version(), "auth");
  Notify(told_stack_, stack_changes_.version(), "stack");
  Notify(told_displayed_, displayed_version(), "displayed");
  // Compared before v is moved into view_. refreshed_ is set only after the notices above, which
  // rely on it to recognise the first refresh. "counts" goes out last, when view() already returns
  // the new values.
  const bool counts_changed = !refreshed_ || v != view_;
  view_ = std::move(v);
  refreshed_ = true;
  if (counts_changed) ctx_.notifier.Changed("counts");
}

}  // namespace zeb
