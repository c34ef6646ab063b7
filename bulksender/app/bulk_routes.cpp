/*
 * Turns the page's HTTP requests into calls on one BulkSender, and the sender's view into JSON. A
 * POST route first reads whatever body fields it needs, where malformed input throws HttpError
 * 400, and only then calls the sender through Act, which gives the sender's own refusals the same
 * status. The reply to an action carries none of the new state: the page reads the effect from
 * /api/bulk/state.
 */
#include "bulksender/app/bulk_routes.h"

#include <charconv>

#include "bulksender/engine/bulk_texts.h"
#include "console/server/body_fields.h"

namespace zeb {
namespace {

using nlohmann::json;

// Pads with zeros, so 8 March 2024 becomes 2024-03-08, the ten-character shape ParseIsoDate asks
// for.
std::string IsoDate(std::chrono::year_month_day day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

std::chrono::year_month_day ParseIsoDate(const json& value, const char* name) {
  // A missing or non-string value becomes empty text, which fails the length test and so gets the
  // same 400 as a badly written date.
  const std::string text = value.is_string() ? value.get<std::string>() : std::string();
  int y = 0;
  unsigned m = 0, d = 0;
  // The length is tested first, and && stops there if it is wrong, so the fixed positions after it
  // are read only in a text of ten characters.
  const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                      std::from_chars(text.data(), text.data() + 4, y).ec == std::errc() &&
                      std::from_chars(text.data() + 5, text.data() + 7, m).ec == std::errc() &&
                      std::from_chars(text.data() + 8, text.data() + 10, d).ec == std::errc();
  const std::chrono::year_month_day day{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
  // The shape alone is not enough: 2024-02-30 has it but is no day of the calendar, so ok()
  // refuses it, while 2024-02-29 passes because 2024 is a leap year.
  if (!shaped || !day.ok()) throw HttpError(400, std::string(name) + " must be a date (YYYY-MM-DD)");
  return day;
}

DateSearch DateSearchFrom(const Request& request) {
  const json* search = BodyField(request, "date_search");
  DateSearch result;
  // No date_search at all means the default DateSearch. Once the object is there, both dates must
  // be valid, even with enabled false.
  if (!search) return result;
  if (!search->is_object()) throw HttpError(400, "date_search must be an object");
  result.enabled = search->value("enabled", false);
  const std::string field = search->value("field", std::string("joined"));
  // Must come before the mapping below, which would take any word other than joined as LastUsed.
  // The order of the two dates is not checked here.
  if (field != "joined" && field != "lastused") throw HttpError(400, "field must be \"joined\" or \"lastused\"");
  result.field = field == "joined" ? DateField::Joined : DateField::LastUsed;
  result.from = ParseIsoDate(search->value("from", json()), "from");
  result.to = ParseIsoDate(search->value("to", json()), "to");
  return result;
}

// date_search goes out with the same keys, field words and date form that DateSearchFrom reads, so
// the page can send the object back unchanged. A renamed key has to change in both.
json ViewJson(const BulkView& view) {
  return {
      {"sessions", view.sessions},
      {"groups", view.groups},
      {"session_picker", view.session_picker},
      {"group_picker", view.group_picker},
      {"date_search",
       {{"enabled", view.date_search.enabled},
        {"field", view.date_search.field == DateField::Joined ? "joined" : "lastused"},
        {"from", IsoDate(view.date_search.from)},
        {"to", IsoDate(view.date_search.to)}}},
      {"numbers_found", view.numbers_found},
      {"message", view.message},
      {"message_version", view.message_version},
      {"sending", view.sending},
      {"send_enabled", view.send_enabled},
      {"abort_enabled", view.abort_enabled},
      {"selection_enabled", view.selection_enabled},
      {"progress", view.progress},
      {"progress_max", view.progress_max},
      {"signal", view.signal},
      {"modem",
       {{"manufacturer", view.modem.manufacturer},
        {"model", view.modem.model},
        {"smsc", view.modem.smsc},
        {"imei", view.modem.imei},
        {"imsi", view.modem.imsi}}},
      {"status", view.status},
      {"counts", view.counts},
      {"abort_note", view.abort_note},
      {"sent", view.sent},
      {"failed", view.failed},
      {"total", view.total},
      {"resume_available", view.resume_available},
      {"resume_remaining", view.resume_remaining},
      {"resume_note", view.resume_note},
  };
}

// Runs an action; the operator's bad input answers 400 with its message.
template <typename Action>
Response Act(Action action) {
  // The action runs here and now, so lambdas that capture a handler's locals by reference find
  // them still alive. Exceptions other than BulkInputError pass through untouched.
  try {
    action();
  } catch (const BulkInputError& e) {
    throw HttpError(400, e.what());
  }
  return OkResponse();
}

}  // namespace

json BulkStateJson(const BulkSender& sender) {
  return {{"title", std::string(bulk_texts::kWindowTitlePrefix) + ZEB_VERSION},
          {"banner", bulk_texts::kBanner},
          {"max_length", bulk_texts::kMaxMessageLength},
          {"view", ViewJson(sender.view())},
          {"alerts", sender.alerts().ToJson()}};
}

// The handlers stored in the router hold the sender by reference, so it must outlive every request
// the router serves.
void RegisterBulkRoutes(Router& router, BulkSender& sender) {
  router.add(Method::Get, "/api/bulk/state", [&](const Request&) { return Response::json(BulkStateJson(sender)); });
  router.add(Method::Post, "/api/bulk/refresh", [&](const Request&) { return Act([&] { sender.RefreshLists(); }); });
  router.add(Method::Post, "/api/bulk/session", [&](const Request& request) {
    const std::string session = RequiredText(request, "session");
    const DateSearch search = DateSearchFrom(request);
    return Act([&] { sender.SelectSession(session, search); });
  });
  router.add(Method::Post, "/api/bulk/datesearch", [&](const Request& request) {
    const DateSearch search = DateSearchFrom(request);
    return Act([&] { sender.UpdateDateSearch(search); });
  });
  router.add(Method::Post, "/api/bulk/group", [&](const Request& request) {
    const std::string group = RequiredText(request, "group");
    return Act([&] { sender.SelectGroup(group); });
  });
  router.add(Method::Post, "/api/bulk/send", [&](const Request& request) {
    // Read with Text and not RequiredText: whether the message will do is left to Send. A 200
    // means only that Send returned without a BulkInputError, not that the SMS went out.
    const std::string text = Text(request, "text");
    return Act([&] { sender.Send(text); });
  });
  router.add(Method::Post, "/api/bulk/abort", [&](const Request&) { return Act([&] { sender.Abort(); }); });
  // The request is ignored, since the text and the remaining guests come from the journal.
  router.add(Method::Post, "/api/bulk/resume", [&](const Request&) { return Act([&] { sender.Resume(); }); });
  router.add(Method::Get, "/api/bulk/logs", [&](const Request&) { return Response::json({{"logs", sender.LogNames()}}); });
  router.add(Method::Get, "/api/bulk/log", [&](const Request& request) {
    std::optional<SendLogRecord> record = sender.ReadLog(request.param("name"));
    if (!record) return Response::error(404, "no such log");
    // failures can also name guests who were sent the text again after a resume, so its length
    // need not equal failed.
    return Response::json({{"session", record->session},
                           {"total", record->total},
                           {"sent", record->sent},
                           {"failed", record->failed},
                           {"message", record->message},
                           {"failures", record->failures}});
  });
}

}  // namespace zeb
