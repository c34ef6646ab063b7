/*
 * Maps the panel's HTTP requests onto Voting and WinnerDraws and builds the JSON the pages read
 * back. A handler for an operator action first takes its fields out of the body, then calls the
 * subsystem inside Run, which turns exceptions into status codes. Plain reads bypass Run and
 * assemble their answer from the accessors of both objects. The handlers capture references, so
 * the VotingAndDraws passed in must live as long as the router can call them.
 */
#include "console/voting/voting_routes.h"

#include <stdexcept>

#include "common/db/database.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"
#include "console/voting/vote_pictures.h"
#include "console/voting/voting_and_draws.h"
#include "console/voting/voting_texts.h"

namespace zeb {
namespace {

using nlohmann::json;

// Runs an operator action: a refusal is the console's own message box text;
// a draw that cannot read its table shows the failure's text.
template <typename Action>
Response Run(Action action) {
  try {
    action();
  } catch (const VotingRefusal& refusal) {
    return Response::error(422, refusal.what());
  } catch (const std::invalid_argument& bad) {
    return Response::error(400, bad.what());
  } catch (const DatabaseError& failure) {
    return Response::error(500, failure.what());
  }
  // Reached only when the action did not throw. The option handlers compare the status with 200 to
  // tell success from failure, so this response must keep that status.
  return OkResponse();
}

// Keeps an unset text apart from an empty one: nullopt becomes JSON null, while an empty string
// stays "".
json OptionalText(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

// The inverse of OptionalText, so a question or answer read from VotingJson can be sent back
// unchanged. The HttpError does not pass through Run, because the body is parsed before Run is
// entered.
std::optional<std::string> FieldText(const json& value, const std::string& name) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) throw HttpError(400, name + " must be a text or null");
  return value.get<std::string>();
}

// Answers go by position: element 0 is A and element 3 is D. A shorter array leaves the remaining
// letters unset in the row that SaveSetup gets.
VoteSetupRow SetupFromBody(const Request& request) {
  VoteSetupRow row;
  if (const json* question = BodyField(request, "question")) row.question = FieldText(*question, "question");
  if (const json* answers = BodyField(request, "answers")) {
    // The size check must come before the loop, which uses the array's positions to index
    // row.answers.
    if (!answers->is_array() || answers->size() > 26) throw HttpError(400, "answers must be up to 26 texts");
    for (std::size_t i = 0; i < answers->size(); ++i) row.answers[i] = FieldText((*answers)[i], "answers");
  }
  return row;
}

// 'A' to 'Z' from a one-letter text; nullopt for null, throws for anything else.
std::optional<char> LetterField(const Request& request, const char* name, char last) {
  const json* value = BodyField(request, name);
  if (!value) return std::nullopt;
  // A value that is not a string becomes an empty text, so it fails the length check below and
  // gets the same 400 as a wrong letter.
  const std::string text = value->is_string() ? value->get<std::string>() : "";
  // Case is not folded: with last 'D', "B" passes, while "b", "E" and "AB" are refused.
  if (text.size() != 1 || text[0] < 'A' || text[0] > last)
    throw HttpError(400, std::string(name) + " must be one letter from A to " + last);
  return text[0];
}

// Counts no votes itself: the labels and total are the ones Voting holds from its last count.
json VotingJson(VotingAndDraws& v) {
  const Voting& voting = v.voting;
  const VoteSetupRow row = voting.Setup();
  json answers = json::array();
  for (const auto& answer : row.answers) answers.push_back(OptionalText(answer));
  json pictures = json::array();
  const auto paths = voting.VotePictures();
  // 'A' + i is an int, so the cast is needed to make a one-character text: i = 2 gives "C".
  for (int i = 0; i < 4; ++i)
    pictures.push_back({{"letter", std::string(1, static_cast<char>('A' + i))},
                        {"path", paths[i]},
                        {"file", VotePictureRelative(v.ctx.home, paths[i])}});
  const VoteResults& results = voting.results();
  // vote_set follows the display state and not the saved row, so a question that is stored but not
  // yet put up by SetVote does not turn it on.
  return {{"question", OptionalText(row.question)},
          {"answers", answers},
          {"template", voting.VoteTemplateDescription()},
          {"pictures", pictures},
          {"results", {{"labels", results.labels()}, {"total", results.total_text()}}},
          {"session_votes", v.ctx.counters.SessionVoteCount},
          {"vote_set", !voting.display().VoteQuestion.empty()}};
}

json ListsJson(const DrawLists& lists) { return {{"winners", lists.winners}, {"codes", lists.codes}}; }

// The winner flag tests the same two conditions as SendWinnerSms. It goes false once SmsSent has
// set the code to 0, even though the number is kept.
json DrawsJson(const WinnerDraws& draws) {
  return {{"enabled", draws.prize_sending()},
          {"winner", !draws.WinnerNumber().empty() && draws.AuthCode() > 0},
          {"vote", ListsJson(draws.lists(DrawTab::kVote))},
          {"prize", ListsJson(draws.lists(DrawTab::kPrize))}};
}

json OptionsJson(VotingAndDraws& v) {
  return {{"vote_text", v.ctx.settings.setup.VoteText}, {"prize_sending", v.draws.prize_sending()}};
}

}  // namespace

void RegisterVotingRoutes(Router& router, VotingAndDraws& v) {
  Voting& voting = v.voting;
  WinnerDraws& draws = v.draws;

  router.add(Method::Get, "/api/voting", [&v](const Request&) { return Response::json(VotingJson(v)); });
  // The panel comes to front: the result labels are made current.
  router.add(Method::Post, "/api/voting/open", [&v](const Request&) {
    // Must run before VotingJson, which would otherwise report the figures of the previous count.
    v.voting.OpenPanel();
    return Response::json(VotingJson(v));
  });
  router.add(Method::Put, "/api/voting/setup", [&voting](const Request& request) {
    const VoteSetupRow row = SetupFromBody(request);
    return Run([&] { voting.SaveSetup(row); });
  });
  router.add(Method::Post, "/api/voting/set", [&voting](const Request& request) {
    const std::string description = Text(request, "template");
    return Run([&] { voting.SetVote(description); });
  });
  router.add(Method::Post, "/api/voting/reset-all",
             [&voting](const Request&) { return Run([&] { voting.ResetAll(); }); });
  router.add(Method::Post, "/api/voting/reset-results",
             [&voting](const Request&) { return Run([&] { voting.ResetResults(); }); });
  router.add(Method::Post, "/api/voting/show", [&voting](const Request&) { return Run([&] { voting.ShowVoting(); }); });
  router.add(Method::Post, "/api/voting/show-results",
             [&voting](const Request&) { return Run([&] { voting.ShowVotingResults(); }); });

  // The names listed here are the ones the picture route below takes as "file".
  router.add(Method::Get, "/api/voting/pictures", [&v](const Request&) {
    json folders = json::array();
    for (const PictureFolder& folder : ListVotePictures(v.ctx.home))
      folders.push_back({{"folder", folder.folder}, {"files", folder.files}});
    return Response::json({{"folders", folders}});
  });
  router.add(Method::Post, "/api/voting/picture", [&voting](const Request& request) {
    const char letter = *LetterField(request, "picture", 'D');
    const std::string file = RequiredText(request, "file");
    // The letter becomes an index, so "C" changes picture 2. A name that ChangePicture rejects
    // with std::invalid_argument is answered with 400.
    return Run([&] { voting.ChangePicture(letter - 'A', file); });
  });

  router.add(Method::Get, "/api/voting/options", [&v](const Request&) { return Response::json(OptionsJson(v)); },
             guarded_by("system"));
  router.add(Method::Put, "/api/voting/options/vote-text", [&v](const Request& request) {
    const std::string text = RequiredText(request, "text");
    // Only a failure of Run is passed on; its success response is dropped in favour of the options
    // as they stand after the change.
    if (Response refused = Run([&] { v.voting.SetVoteText(text); }); refused.status != 200) return refused;
    return Response::json(OptionsJson(v));
  }, guarded_by("system"));
  router.add(Method::Put, "/api/voting/options/prize-sending", [&v](const Request& request) {
    const bool enabled = Flag(request, "enabled");
    if (Response refused = Run([&] { v.draws.SetPrizeSending(enabled); }); refused.status != 200) return refused;
    return Response::json(OptionsJson(v));
  }, guarded_by("system"));

  router.add(Method::Get, "/api/draws", [&draws](const Request&) { return Response::json(DrawsJson(draws)); });
  router.add(Method::Post, "/api/draws/vote", [&draws](const Request& request) {
    // A missing letter is not rejected here. It travels on as nullopt, so that PickVoteWinner
    // answers with the console's own refusal, after its checks that sending is enabled and that
    // votes were cast.
    const std::optional<char> letter = LetterField(request, "letter", 'Z');
    return Run([&] { draws.PickVoteWinner(letter); });
  });
  router.add(Method::Post, "/api/draws/prize",
             [&draws](const Request&) { return Run([&] { draws.PickPrizeWinner(); }); });
  router.add(Method::Post, "/api/draws/send", [&draws](const Request& request) {
    const std::string confirm = Text(request, "confirm");
    const std::string message = Text(request, "message");
    const bool sure = Flag(request, "sure");
    // A check with sure false and a real send both end in the same OK response, so the caller must
    // remember which of the two it asked for.
    return Run([&] { draws.SendWinnerSms(confirm, message, sure); });
  });
}

}  // namespace zeb
