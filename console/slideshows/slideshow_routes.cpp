/*
 * Maps HTTP requests to calls on the creator and the scheduler. A handler that changes something
 * reads its fields first and then hands a lambda to Run, which checks that the control is enabled,
 * performs the action, announces the change and answers with the whole new state. A malformed
 * field therefore answers 400 even while the controls are locked. The handlers hold s by
 * reference, so it must live as long as they can be called.
 */
#include "console/slideshows/slideshow_routes.h"

#include "console/server/body_fields.h"
#include "console/server/router.h"
#include "console/slideshows/slideshows.h"

namespace zeb {
namespace {

using nlohmann::json;

// Stop has a flag of its own because it has to work during play, when the editing flag is off.
enum class Needs { kEditing, kStop, kNothing };

// Runs an operator action: the control must be enabled, and the answer is
// the new state (a refusal goes to the server's one mapping).
template <typename Action>
Response Run(Slideshows& s, Needs needs, Action action) {
  const bool enabled = needs == Needs::kEditing ? s.scheduler.editing()
                       : needs == Needs::kStop  ? s.scheduler.stop_enabled()
                                                : true;
  // A page can send a request from a state that is out of date, for instance after another page
  // started play, so the flag is tested at the moment of the action.
  if (!enabled) return Response::error(409, std::string(kControlsLocked));
  // A throw leaves Run before its notification and answer, so a refused action never gets the new
  // state as its reply.
  action();
  s.ctx.notifier.Changed("slideshows");
  return Response::json(s.StateJson());
}

// A missing hour is no error here: nullopt reaches the scheduler, which refuses it with kNoTime. A
// value of 7.5 or "7" answers 400, while -1 passes and is refused by the scheduler.
std::optional<int> OptionalHour(const Request& request) {
  const json* v = BodyField(request, "hour");
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) throw HttpError(400, "hour must be a whole number");
  return v->get<int>();
}

int Index(const Request& request, const char* name) {
  const std::int64_t value = WholeNumber(request, name);
  // This wide bound, 0 to 1000, keeps the cast to int lossless. Whether the index belongs to the
  // time list is decided by Save.
  if (value < 0 || value > 1000) throw HttpError(400, std::string(name) + " must be an index of the time list");
  return static_cast<int>(value);
}

std::vector<std::string> FileNames(const Request& request, const char* name) {
  std::vector<std::string> names;
  const json* list = BodyField(request, name);
  // A missing list counts as an empty one, so a draft can be saved without slides.
  if (!list) return names;
  if (!list->is_array()) throw HttpError(400, std::string(name) + " must be a list of file names");
  for (const json& item : *list) {
    if (!item.is_string()) throw HttpError(400, std::string(name) + " must be a list of file names");
    names.push_back(item.get<std::string>());
  }
  return names;
}

SlideShowDraft DraftOf(const Request& request) {
  // The members are initialised in the order written, so when two indices are bad the answer names
  // display, not interval.
  return {.name = Text(request, "name"),
          .template_name = Text(request, "template"),
          .display = Index(request, "display"),
          .interval = Index(request, "interval"),
          .complete_bluff_show = Flag(request, "complete_bluff_show"),
          .slides = FileNames(request, "slides")};
}

}  // namespace

void RegisterSlideshowRoutes(Router& router, Slideshows& s) {
  router.add(Method::Get, "/api/slideshows", [&s](const Request&) { return Response::json(s.StateJson()); });

  // ---- Slideshow Creator ----
  router.add(Method::Post, "/api/slideshows/open", [&s](const Request& request) {
    const std::string name = RequiredText(request, "name");
    // Capturing name by reference is enough, since Run calls the lambda before the handler
    // returns.
    return Run(s, Needs::kEditing, [&] { s.creator.Open(name); });
  });
  router.add(Method::Post, "/api/slideshows/save", [&s](const Request& request) {
    const SlideShowDraft draft = DraftOf(request);
    return Run(s, Needs::kEditing, [&] { s.creator.Save(draft); });
  });
  router.add(Method::Post, "/api/slideshows/delete", [&s](const Request& request) {
    const std::string name = RequiredText(request, "name");
    return Run(s, Needs::kEditing, [&] { s.creator.Delete(name); });
  });
  // The file's bytes as the body, its name in ?name=.
  router.add(Method::Post, "/api/slideshows/library", [&s](const Request& request) {
    const std::string name = request.param("name");
    // The bool of AddToLibrary is not passed on: a name already in the library gets the state as
    // its answer, just as a new file does.
    return Run(s, Needs::kEditing, [&] { s.creator.AddToLibrary(name, request.raw_body); });
  });
  router.add(Method::Post, "/api/slideshows/library/from-pictures", [&s](const Request& request) {
    const std::vector<std::string> names = FileNames(request, "names");
    return Run(s, Needs::kEditing, [&] { s.creator.AddFromPictureLibrary(names); });
  });
  router.add(Method::Post, "/api/slideshows/library/delete", [&s](const Request& request) {
    const std::string name = RequiredText(request, "name");
    return Run(s, Needs::kEditing, [&] { s.creator.DeleteLibraryImage(name); });
  });

  // ---- Slideshows Scheduler ----
  router.add(Method::Post, "/api/schedule/weekday", [&s](const Request& request) {
    const std::string weekday = Text(request, "weekday");
    return Run(s, Needs::kEditing, [&] { s.scheduler.ChooseWeekday(weekday); });
  });
  router.add(Method::Post, "/api/schedule/slideshow", [&s](const Request& request) {
    const std::string name = RequiredText(request, "name");
    return Run(s, Needs::kEditing, [&] { s.scheduler.ChooseSlideShow(name); });
  });
  router.add(Method::Post, "/api/schedule/change", [&s](const Request& request) {
    const std::string weekday = Text(request, "weekday");
    const auto hour = OptionalHour(request);
    return Run(s, Needs::kEditing, [&] { s.scheduler.Change(weekday, hour); });
  });
  router.add(Method::Post, "/api/schedule/clear", [&s](const Request& request) {
    const std::string weekday = Text(request, "weekday");
    const auto hour = OptionalHour(request);
    return Run(s, Needs::kEditing, [&] { s.scheduler.Clear(weekday, hour); });
  });
  router.add(Method::Post, "/api/schedule/new", [&s](const Request& request) {
    const std::string weekday = Text(request, "weekday");
    return Run(s, Needs::kEditing, [&] { s.scheduler.New(weekday); });
  });
  router.add(Method::Post, "/api/schedule/copy", [&s](const Request& request) {
    const std::string weekday = Text(request, "weekday");
    return Run(s, Needs::kEditing, [&] { s.scheduler.CopyFromPreviousDay(weekday); });
  });
  router.add(Method::Post, "/api/schedule/play-now", [&s](const Request& request) {
    const std::string name = RequiredText(request, "name");
    return Run(s, Needs::kEditing, [&] { s.scheduler.PlayNow(name); });
  });
  router.add(Method::Post, "/api/schedule/play", [&s](const Request&) {
    // An hour without a planned slideshow is no refusal: the answer is the usual state, with
    // nothing playing.
    return Run(s, Needs::kEditing, [&] { s.scheduler.Play(); });
  });
  router.add(Method::Post, "/api/schedule/stop", [&s](const Request&) {
    // While the slideshow lock is on, Stop's flag is off during play as well, so this request
    // answers 409 until the lock is released.
    return Run(s, Needs::kStop, [&] { s.scheduler.Stop(); });
  });
  router.add(Method::Put, "/api/schedule/auto-run", [&s](const Request& request) {
    const bool on = Flag(request, "enabled");
    return Run(s, Needs::kEditing, [&] { s.scheduler.SetAutoRun(on); });
  });
}

}  // namespace zeb
