/*
 * Translates between HTTP and UpdaterPage. One GET returns the window, the captions and the alerts
 * as a single JSON object; the POST routes check their fields, call the page and answer without
 * the new state, which the browser fetches separately. A malformed field gives 400, a request the
 * page refuses gives 409. The handlers keep a reference to the page, so it must exist for as long
 * as requests are served.
 */
#include "updatemanager/page/updater_routes.h"

#include "console/server/body_fields.h"
#include "updatemanager/engine/update_texts.h"

namespace zeb {
namespace {

using nlohmann::json;
namespace texts = update_texts;

const char* ListStateName(UpdaterWindow::ListState state) {
  switch (state) {
    case UpdaterWindow::ListState::kReading: return "reading";
    case UpdaterWindow::ListState::kRead: return "read";
    case UpdaterWindow::ListState::kFailed: return "failed";
  }
  // Reached only by a value outside the enumeration; the switch covers the named ones.
  return "failed";
}

json WindowJson(const UpdaterWindow& w) {
  json pending = json::array();
  for (const PublishedUpdate& u : w.pending) {
    pending.push_back({{"section", u.section}, {"filename", u.filename}, {"message", u.message}, {"rt", u.reset_terms}});
  }
  // Stays null when no question is open, so the key is present in every reply. The id has to come
  // back with the answer, which lets the page refuse an answer to an older question.
  json question = nullptr;
  if (w.question) question = {{"id", w.question->id}, {"text", w.question->text}};
  return {
      {"memo", w.memo},
      {"status", w.status},
      {"progress", w.progress},
      {"progress_max", w.progress_max},
      {"progress_enabled", w.progress_enabled},
      {"busy", w.busy},
      {"checking", w.checking},
      {"unpacking",
       {{"shown", w.unpacking.shown},
        {"overall", w.unpacking.overall},
        {"file", w.unpacking.file},
        {"file_percent", w.unpacking.file_percent}}},
      {"question", question},
      {"list_state", ListStateName(w.list_state)},
      {"pending", pending},
  };
}

// The window's fixed captions, kept with the terminal's texts.
json Captions() {
  return {
      {"application", texts::kApplicationTitle},
      {"banner", texts::kBanner},
      {"check", texts::kCheckButton},
      {"disable_progress", texts::kDisableProgress},
      {"unpacking", texts::kUnpackingTitle},
      {"cancel", texts::kCancel},
      {"update_list", texts::kUpdateListCaption},
      {"list_reading", texts::kListReading},
      {"list_failed", texts::kListFailedShort},
      {"no_updates", texts::kNoUpdates},
  };
}

// Turns only the page's refusal into a 409 with its text for the operator; other exceptions pass
// through. Answering question 1 twice, for example, gives OK and then 409.
template <typename Action>
Response Act(Action action) {
  try {
    action();
  } catch (const UpdaterPageRefusal& e) {
    throw HttpError(409, e.what());
  }
  return OkResponse();
}

}  // namespace

void RegisterUpdaterRoutes(Router& router, UpdaterPage& page, std::string caption) {
  router.add(Method::Get, "/api/updatemanager/state", [&page, caption](const Request&) {
    return Response::json({{"title", caption},
                           {"texts", Captions()},
                           {"window", WindowJson(page.window())},
                           {"alerts", page.alerts().ToJson()}});
  });
  router.add(Method::Post, "/api/updatemanager/check", [&page](const Request& request) {
    // The field may be left out, which counts as true: an empty object starts a check with the bar
    // enabled, while the string "false" is rejected with 400.
    const json* enabled = BodyField(request, "progress_enabled");
    if (enabled && !enabled->is_boolean()) throw HttpError(400, "progress_enabled must be true or false");
    return Act([&] { page.Check(enabled ? enabled->get<bool>() : true); });
  });
  router.add(Method::Post, "/api/updatemanager/answer", [&page](const Request& request) {
    const std::int64_t id = WholeNumber(request, "id");
    const json* yes = BodyField(request, "yes");
    // Unlike progress_enabled this has no default: a missing answer must count neither as Yes nor
    // as No.
    if (!yes || !yes->is_boolean()) throw HttpError(400, "yes must be true or false");
    return Act([&] { page.Answer(id, yes->get<bool>()); });
  });
  router.add(Method::Post, "/api/updatemanager/cancel", [&page](const Request&) {
    // Replies once the cancel is requested. The worker ends later, which the state shows by busy
    // turning false.
    return Act([&] { page.Cancel(); });
  });
}

}  // namespace zeb
