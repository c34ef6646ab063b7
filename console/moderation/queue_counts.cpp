#include "console/moderation/queue_counts.h"

#include "common/db/queries.h"

namespace zeb {
namespace {

std::string Caption(const char* name, std::size_t count) {
  return std::string(" ") + name + " (" + std::to_string(count) + ") ";
}

// What a page shows of a queue; a change of any of it is worth an event.
std::string Signature(const std::vector<Row>& rows) {
  std::string out;
  for (const Row& row : rows) {
    for (const char* column : {"id", "User", "Msg", "Time"}) {
      const std::string text = row[column].as_text();
      out += std::to_string(text.size()) + ':' + text;
    }
    out += '\n';
  }
  return out;
}

}  // namespace

nlohmann::json QueueCountsView::ToJson() const {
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

QueueCounts::QueueCounts(ConsoleContext& ctx, const RequestLists& lists, const DisplayRotation& rotation)
    : ctx_(ctx), lists_(lists), rotation_(rotation) {}

void QueueCounts::RefreshCounts() {
  const std::vector<Row> awaiting = ctx_.db.query(queries::AuthQuery);
  const std::vector<Row> stack = ctx_.db.query(queries::MsgStackQuery);
  const std::vector<Row> displayed = ctx_.db.query(rotation_.display_query());

  const std::size_t birthdays = lists_.size(RequestListKind::kBirthday);
  const std::size_t requests = lists_.size(RequestListKind::kRequest);
  const std::size_t privates = lists_.size(RequestListKind::kPrivate);
  const SessionCounters& c = ctx_.counters;

  QueueCountsView v;
  v.awaiting = static_cast<int>(awaiting.size());
  v.stack = static_cast<int>(stack.size());
  v.auth_caption = Caption("Authorise Messages", awaiting.size());
  v.stack_caption = Caption("Message Stack", stack.size());
  v.operator_caption = Caption("Operator Messages", privates + requests + birthdays);
  v.birthday_caption = Caption("Birthday Requests", birthdays);
  v.request_caption = Caption("Requests", requests);
  v.private_caption = Caption("Private Messages", privates);
  v.total_users = "Total Users: " + std::to_string(c.UserCount);
  v.stats = {
      {"Session Name", ctx_.session.name},
      {"Number of users in database", std::to_string(c.UserCount)},
      {"Messages this session", std::to_string(c.SessionMessageCount)},
      {"Unique numbers this session", std::to_string(c.SessionNewUsers)},
      {"Messages awaiting authorisation", std::to_string(awaiting.size())},
      {"Messages in message stack", std::to_string(stack.size())},
      {"Birthday requests", std::to_string(birthdays)},
      {"Requests", std::to_string(requests)},
      {"Private messages", std::to_string(privates)},
      {"Votes received this session", std::to_string(c.SessionVoteCount)},
      {"riraZEZA this session", std::to_string(c.SessionRiraZezaCount)},
      {"Groups joined this session", std::to_string(c.SessionGroupJoins)},
  };
  view_ = std::move(v);
  if (ctx_.ui.Label("info") != view_.total_users) ctx_.ui.SetLabel("info", view_.total_users);

  const auto notify_if_changed = [&](std::string& last, std::string now, const char* topic) {
    if (refreshed_ && last == now) return;
    last = std::move(now);
    ctx_.notifier.Changed(topic);
  };
  notify_if_changed(last_auth_, Signature(awaiting), "auth");
  notify_if_changed(last_stack_, Signature(stack), "stack");
  notify_if_changed(last_displayed_, Signature(displayed), "displayed");
  nlohmann::json counts = view_.ToJson();
  if (!refreshed_ || counts != last_counts_) {
    last_counts_ = std::move(counts);
    ctx_.notifier.Changed("counts");
  }
  refreshed_ = true;
}

}  // namespace zeb
