/*
 * Serves the filter's state as JSON and turns edits into calls on the WordFilter. A successful
 * edit answers with the same full state as the GET, read after the change, so a page can redraw
 * without a second request.
 */
#include "console/intake/word_filter_routes.h"

#include <nlohmann/json.hpp>

#include "console/server/body_fields.h"

namespace zeb {
namespace {

using nlohmann::json;

json ListJson(const WordList& list) {
  // Starting from an array keeps an empty list as [] in the answer; a default json would be null.
  json rows = json::array();
  for (const auto& entry : list.entries()) rows.push_back({{"word", entry.word}, {"added", entry.added}});
  return rows;
}

json FilterJson(const WordFilter& filter) {
  return {{"enabled", filter.enabled()},
          {"filtered", ListJson(filter.filtered_words())},
          {"safe", ListJson(filter.safe_words())}};
}

}  // namespace

void RegisterWordFilterRoutes(Router& router, WordFilter& filter) {
  const RouteRules manager = guarded_by("manager");
  router.add(Method::Get, "/api/wordfilter", [&](const Request&) { return Response::json(FilterJson(filter)); },
             manager);

  // The handler copies action, since that parameter is gone once edit_route returns, but holds
  // filter by reference.
  const auto edit_route = [&](const char* path, void (WordFilter::*action)(const std::string&)) {
    router.add(
        Method::Post, path,
        [&filter, action](const Request& request) {
          const std::string word = RequiredText(request, "word");
          (filter.*action)(word);  // a word the list cannot hold answers 400
          return Response::json(FilterJson(filter));
        },
        manager);
  };
  edit_route("/api/wordfilter/filtered", &WordFilter::AddFilteredWord);
  edit_route("/api/wordfilter/filtered/remove", &WordFilter::RemoveFilteredWord);
  edit_route("/api/wordfilter/safe", &WordFilter::AddSafeWord);
  edit_route("/api/wordfilter/safe/remove", &WordFilter::RemoveSafeWord);

  router.add(
      Method::Put, "/api/wordfilter/enabled",
      [&](const Request& request) {
        // value() throws on a body that is not an object, hence the test first. A missing key
        // gives null, which fails the boolean check just as 1 or "true" does.
        const json enabled = request.body.is_object() ? request.body.value("enabled", json()) : json();
        if (!enabled.is_boolean()) throw HttpError(400, "enabled must be true or false");
        filter.SetEnabled(enabled.get<bool>());
        return Response::json(FilterJson(filter));
      },
      manager);
}

}  // namespace zeb
