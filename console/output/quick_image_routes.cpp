/*
 * Turns the quick image panel's HTTP calls into calls on QuickImages and writes a displayed
 * message to the video cloth file. Handlers check the request first, so a bad one is answered
 * before anything is shown or written. They hold references to the Output and its quick images,
 * which must therefore outlive the router.
 */
#include "console/output/output_routes.h"

#include "common/db/message_state.h"
#include "console/output/output.h"
#include "console/output/output_files.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"

namespace zeb {
namespace {

// A render that could not be shown is answered with 422 and its own reason, for the operator to
// read.
Response Answer(const RenderResult& render) { return render.ok ? OkResponse() : Response::error(422, render.reason); }

// An empty header is a valid choice and means none; any other unlisted text is refused.
CelebrationChoice::Header HeaderChoice(const std::string& header) {
  using H = CelebrationChoice::Header;
  if (header == "Happy Birthday") return H::HappyBirthday;
  if (header == "Congratulations") return H::Congratulations;
  if (header == "Other") return H::Other;
  if (header.empty()) return H::None;
  throw HttpError(400, "header must be \"Happy Birthday\", \"Congratulations\" or \"Other\"");
}

}  // namespace

void RegisterQuickImageRoutes(Router& router, Output& output) {
  QuickImages& quick = output.quick_images;

  router.add(Method::Get, "/api/quickimages",
             [&quick](const Request&) { return Response::json({{"buttons", quick.ButtonsJson()}}); });
  router.add(Method::Post, "/api/quickimages/show", [&quick](const Request& request) {
    const std::int64_t button = WholeNumber(request, "button");
    if (button < 1 || button > 9) throw HttpError(400, "button must be 1 to 9");
    // The celebration needs a header and a message, which this body does not carry.
    if (button == 3) throw HttpError(400, "button 3 opens the celebration panel");
    // The array counts from 0, so button 7 is entry 6. The range check above must come first.
    if (!quick.buttons()[static_cast<std::size_t>(button - 1)].visible) throw HttpError(409, "Not Used");
    return Answer(quick.ShowQuickImg(static_cast<int>(button)));
  });
  router.add(Method::Post, "/api/quickimages/celebration", [&quick](const Request& request) {
    CelebrationChoice choice;
    choice.header = HeaderChoice(Text(request, "header"));
    choice.other = Text(request, "other");
    choice.message = Text(request, "message");
    return Answer(quick.ShowCelebration(choice));
  });

  // "Send To Video Cloth File" on the displayed-messages grid.
  router.add(Method::Post, "/api/output/videocloth", [&output](const Request& request) {
    // The state is part of the query because the message may have left the screen since the
    // operator's grid was loaded.
    const auto row = output.ctx.db.query_one("SELECT User, Msg FROM Messages WHERE id = ? AND State = ?",
                                             WholeNumber(request, "id"), StoredState(MessageState::kAuthorised));
    if (!row) return Response::error(404, "The message is no longer on the screen list");
    WriteVideoClothFile(output.ctx.home, (*row)["User"].as_text(), (*row)["Msg"].as_text());
    return OkResponse();
  });
}

}  // namespace zeb
