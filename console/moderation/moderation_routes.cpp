/*
 * Turns page requests into calls on Moderation's queue and counts, and their results into HTTP
 * answers: 422 for a message without sender or text, 404 for one that is gone, 503 when the word
 * filter is absent. The handlers keep a reference to the Moderation object, so it must outlive the
 * router.
 */
#include "console/moderation/moderation_routes.h"

#include <stdexcept>

#include "console/moderation/moderation.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"

namespace zeb {
namespace {

using nlohmann::json;

// edited matters for kGone alone, where it picks the message saying that the edit was lost.
Response Answer(ModerationQueue::Outcome outcome, bool edited = false) {
  switch (outcome) {
    case ModerationQueue::Outcome::kDone: return OkResponse();
    case ModerationQueue::Outcome::kNoSelection: return Response::error(422, std::string(kSelectMessageFirst));
    case ModerationQueue::Outcome::kGone:
      return Response::error(404, std::string(edited ? kEditedMessageGone : kMessageGone));
  }
  // Reached when no case matched; a new Outcome needs its own case above, or it would be reported
  // as done.
  return OkResponse();
}

}  // namespace

void RegisterModerationRoutes(Router& router, Moderation& m) {
  router.add(Method::Get, "/api/moderation/counts", [&m](const Request&) {
    // Refreshing before view() is read keeps the answer from depending on an earlier refresh.
    m.counts.RefreshNow();
    return Response::json(m.counts.view().ToJson());
  });

  router.add(Method::Post, "/api/moderation/authorise", [&m](const Request& request) {
    // Kept in a variable because it is used twice: as the text to post and, by its presence, to
    // choose the 404 wording.
    const std::optional<std::string> text = OptionalText(request, "text");
    return Answer(m.queue.Authorise(WholeNumber(request, "id"), text), text.has_value());
  });
  router.add(Method::Post, "/api/moderation/disregard",
             [&m](const Request& request) { return Answer(m.queue.Disregard(WholeNumber(request, "id"))); });
  router.add(Method::Post, "/api/moderation/ban",
             [&m](const Request& request) { return Answer(m.queue.BanUser(WholeNumber(request, "id"))); });
  router.add(Method::Post, "/api/moderation/stack/delete", [&m](const Request& request) {
    if (!m.queue.DeleteStackMessage(WholeNumber(request, "id")))
      return Response::error(404, "The message is no longer in the message stack");
    return OkResponse();
  });

  // Builds the handler for either list; safe is copied into it because the parameter ends when
  // add_word returns.
  const auto add_word = [&m](bool safe) {
    return [&m, safe](const Request& request) {
      const std::string word = Text(request, "word");
      const bool running = safe ? m.queue.AddSafeWord(word) : m.queue.AddFilteredWord(word);
      if (!running) return Response::error(503, "The word filter is not running");
      return OkResponse();
    };
  };
  router.add(Method::Post, "/api/moderation/safe-word", add_word(true));
  router.add(Method::Post, "/api/moderation/filtered-word", add_word(false));
}

// Puts the whole subsystem's routes on one router, with the same Moderation behind each group.
void RegisterAllModerationRoutes(Router& router, Moderation& moderation) {
  RegisterModerationRoutes(router, moderation);
  RegisterQueuePageRoutes(router, moderation);
  RegisterDisplayRoutes(router, moderation);
  RegisterOperatorRoutes(router, moderation);
  RegisterRequestRoutes(router, moderation);
}

}  // namespace zeb
