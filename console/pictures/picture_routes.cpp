/*
 * Translates HTTP requests into calls on Pictures and its display, and answers most of them with
 * the complete state as JSON, so a page can redraw from any reply. Field checks run before the
 * call they protect, and exceptions become refusals through Checked. Rotation and thumbnails
 * answer later from a callback, where throwing would reach no handler, so their failures go
 * through Failed instead. Routes that call the display directly also call Changed themselves,
 * before building the answer.
 */
#include "console/pictures/picture_routes.h"

#include <filesystem>

#include "common/files/file_io.h"
#include "console/pictures/pictures.h"
#include "console/server/body_fields.h"
#include "console/server/failure_answer.h"
#include "console/server/router.h"

namespace zeb {
namespace {

Response State(const Pictures& pictures) { return Response::json(pictures.StateJson()); }

// Accepts 0 up to count - 1; with a count of 3, position 2 passes and 3 answers 400. The range is
// tested on the 64-bit value, so a huge number cannot wrap into range when it is narrowed to int.
int Position(const Request& request, const char* name, int count) {
  const std::int64_t position = WholeNumber(request, name);
  if (position < 0 || position >= count)
    throw HttpError(400, std::string(name) + " must be 0 to " + std::to_string(count - 1));
  return static_cast<int>(position);
}

// Only a missing field gives nullopt; one that is present but out of range still throws.
std::optional<int> OptionalPosition(const Request& request, const char* name, int count) {
  if (!BodyField(request, name)) return std::nullopt;
  return Position(request, name, count);
}

// A refused display answers 422 with the operator's message.
Response Answer(const Pictures& pictures, std::optional<std::string_view> refusal) {
  if (refusal) return Response::error(422, std::string(*refusal));
  return State(pictures);
}

// Runs body; a picture that does not decode is refused, the operator's to mend.
template <typename Body>
Response Checked(Body body) {
  // Only these three types are turned into refusals. Others, such as the std::invalid_argument
  // that PathOf throws for a bad name, pass through to the caller.
  try {
    return body();
  } catch (const JpegError& e) {
    throw Refusal(e.what());
  } catch (const FileError& e) {
    throw Refusal(e.what());
  } catch (const std::filesystem::filesystem_error& e) {
    throw Refusal(std::string("The picture could not be stored: ") + e.code().message());
  }
}

// What a picture worker's job threw, answered as Checked and the server
// would answer it (a later answer has no handler left to throw from).
Response Failed(std::exception_ptr failure) {
  try {
    // The explicit return type is needed: the body only rethrows, so the lambda's type would
    // otherwise be deduced as void.
    return Checked([&]() -> Response { std::rethrow_exception(failure); });
  } catch (...) {
    // Must stay inside the handler, because it works from the exception being handled, which by
    // now may be the Refusal that Checked made of it.
    return AnswerToCurrentException().response;
  }
}

}  // namespace

void RegisterPictureRoutes(Router& router, Pictures& pictures) {
  Pictures& p = pictures;
  router.add(Method::Get, "/api/photos", [&p](const Request&) { return State(p); });
  router.add(Method::Post, "/api/photos/opened", [&p](const Request&) {
    p.PanelOpened();
    return State(p);
  });
  router.add(Method::Post, "/api/photos/view", [&p](const Request& request) {
    // The count of 3 matches the PictureView values 0 to 2, so the cast always gives a named view.
    p.SetView(static_cast<PictureView>(Position(request, "view", 3)));
    return State(p);
  });
  router.add(Method::Post, "/api/photos/select", [&p](const Request& request) {
    return Checked([&] {
      p.SelectPicture(RequiredText(request, "name"));
      return State(p);
    });
  });
  router.add(Method::Post, "/api/photos/rotate", [&p](const Request& request) {
    const std::string direction = RequiredText(request, "direction");
    if (direction != "left" && direction != "right") throw HttpError(400, "direction must be \"left\" or \"right\"");
    const QuarterTurn turn = direction == "right" ? QuarterTurn::Clockwise : QuarterTurn::Anticlockwise;
    return Checked([&] {
      return Response::later([&p, turn](LaterAnswer answer) {
        // A failure thrown by the call itself and one handed to the callback both end in Failed,
        // so the client gets the same kind of answer either way.
        try {
          p.RotateSelected(turn, [&p, answer](std::exception_ptr failure, bool lossless) {
            if (failure) return answer(Failed(failure));
            nlohmann::json state = p.StateJson();
            state["lossless"] = lossless;
            answer(Response::json(state));
          });
        } catch (...) {
          answer(Failed(std::current_exception()));
        }
      });
    });
  });
  router.add(Method::Post, "/api/photos/delete", [&p](const Request& request) {
    return Checked([&] {
      p.DeleteSelected(RequiredText(request, "name"));
      return State(p);
    });
  });
  router.add(Method::Post, "/api/photos/delete-all", [&p](const Request&) {
    p.DeleteAll();
    return State(p);
  });
  router.add(Method::Post, "/api/photos/template", [&p](const Request& request) {
    const auto refusal = p.display.ChooseTemplate(RequiredText(request, "name"));
    // Announced even after a refusal, since a template file that is not there clears PhotoTemplate
    // and so changes the state.
    p.Changed();
    return Answer(p, refusal);
  });
  router.add(Method::Post, "/api/photos/display", [&p](const Request& request) {
    // Positions 0 to 8 are accepted, 8 being "Permanent "; a missing field clears the choice. The
    // time is stored before DisplayImage runs, so it stays chosen even when the display is
    // refused.
    p.display.set_display_time(OptionalPosition(request, "display_time", kPermanentPosition + 1));
    const auto refusal = p.display.DisplayImage(Text(request, "caption"));
    p.Changed();
    return Answer(p, refusal);
  });
  router.add(Method::Post, "/api/photos/cancel", [&p](const Request&) {
    p.display.CancelDisplay();
    p.Changed();
    return State(p);
  });
  router.add(Method::Post, "/api/photos/auto/add", [&p](const Request& request) {
    return Checked([&] {
      // Without "after" no line counts as selected, and the entry goes to the top of the list.
      const std::optional<int> after = BodyField(request, "after")
                                           ? std::optional<int>(static_cast<int>(WholeNumber(request, "after")))
                                           : std::nullopt;
      p.display.AddToAutoSlideshow(RequiredText(request, "name"), after);
      p.Changed();
      return State(p);
    });
  });
  router.add(Method::Post, "/api/photos/auto/delete", [&p](const Request& request) {
    p.display.DeleteAutoSlideshowLine(static_cast<int>(WholeNumber(request, "line")));
    p.Changed();
    return State(p);
  });
  router.add(Method::Post, "/api/photos/auto", [&p](const Request& request) {
    // Interval positions run from 0 to 7; leaving the field out keeps the interval in force.
    const auto refusal = p.display.SetAutoSlideshow(Flag(request, "on"), OptionalPosition(request, "interval", 8));
    p.Changed();
    return Answer(p, refusal);
  });
  router.add(Method::Post, "/api/photos/question", [&p](const Request& request) {
    // False means the id is no longer queued, for example when another page answered the same
    // question first.
    if (!p.AnswerNewPicture(static_cast<std::uint64_t>(WholeNumber(request, "id")), Flag(request, "view")))
      return Response::error(404, "That question has already been answered");
    return State(p);
  });
  router.add(Method::Post, "/api/photos/upload", [&p](const Request& request) {
    // Has its own handlers instead of Checked because an upload may be a Flash movie, so the
    // message speaks of a file and not of a picture.
    try {
      const UploadResult result = p.Upload(request.param("name"), request.raw_body);
      return Response::json(
          {{"place", result.place == UploadResult::Place::Library ? "library" : "drop"}, {"name", result.name}});
    } catch (const FileError& e) {
      throw Refusal(e.what());
    } catch (const std::filesystem::filesystem_error& e) {
      // A full disk, a name the folder cannot hold: the operator can act on it.
      throw Refusal(std::string("The file could not be stored: ") + e.code().message());
    }
  });
  router.add(Method::Get, "/api/photos/thumbnail", [&p](const Request& request) {
    return Checked([&] {
      const std::string name = request.param("name");
      // A name of unknown kind gives nullopt, which also differs from Picture, so it is refused
      // here too.
      if (LibraryKindOf(name) != LibraryKind::Picture) throw std::invalid_argument("only pictures have thumbnails");
      p.library.PathOf(name);  // a bad name is refused before any work
      // The name is captured by value because the request may be gone by the time this runs.
      return Response::later([&p, name](LaterAnswer answer) {
        p.Thumbnail(name, [answer](std::exception_ptr failure, const std::optional<std::filesystem::path>& file) {
          if (failure) return answer(Failed(failure));
          if (!file) return answer(Response::error(404, "not found"));
          // With no-cache a browser may keep the thumbnail but must ask again before using it; a
          // rotated picture keeps its name, so a stored copy could otherwise show the old
          // orientation.
          answer(Response::file_at(*file, "image/jpeg")
                     .with_header("X-Content-Type-Options", "nosniff")
                     .with_header("Cache-Control", "no-cache"));
        });
      });
    });
  });
}

}  // namespace zeb
