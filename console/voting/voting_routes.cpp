#include "console/voting/voting_routes.h"

#include "console/server/body_fields.h"
#include "console/server/router.h"
#include "console/voting/vote_pictures.h"
#include "console/voting/voting_and_draws.h"
#include "console/voting/voting_texts.h"

namespace zeb {
namespace {

using nlohmann::json;

json OptionalText(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

std::optional<std::string> FieldText(const json& value, const std::string& name) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) throw HttpError(400, name + " must be a text or null");
  return value.get<std::string>();
}

VoteSetupRow SetupFromBody(const Request& request) {
  VoteSetupRow row;
  if (const json* question = BodyField(request, "question")) row.question = FieldText(*question, "question");
  if (const json* answers = BodyField(request, "answers")) {
    if (!answers->is_array() || answers->size() > 26) throw HttpError(400, "answers must be up to 26 texts");
    for (std::size_t i = 0; i < answers->size(); ++i) row.answers[i] = FieldText((*answers)[i], "answers");
  }
  return row;
}

// 'A' to 'Z' from a one-letter text; nullopt for null, throws for anything else.
std::optional<char> LetterField(const Request& request, const char* name, char last) {
  const json* value = BodyField(request, name);
  if (!value) return std::nullopt;
  const std::string text = value->is_string() ? value->get<std::string>() : "";
  if (text.size() != 1 || text[0] < 'A' || text[0] > last)
    throw HttpError(400, std::string(name) + " must be one letter from A to " + last);
  return text[0];
}

json VotingJson(VotingAndDraws& v) {
  const Voting& voting = v.voting;
  const VoteSetupRow row = voting.Setup();
  json answers = json::array();
  for (const auto& answer : row.answers) answers.push_back(OptionalText(answer));
  json pictures = json::array();
  const auto paths = voting.VotePictures();
  for (int i = 0; i < 4; ++i)
    pictures.push_back({{"letter", std::string(1, static_cast<char>('A' + i))},
                        {"path", paths[i]},
                        {"file", VotePictureRelative(v.ctx.home, paths[i])}});
  const VoteResults& results = voting.results();
  return {{"question", OptionalText(row.question)},
          {"answers", answers},
          {"template", voting.VoteTemplateDescription()},
          {"pictures", pictures},
          {"results", {{"labels", results.labels()}, {"total", results.total_text()}}},
          {"session_votes", v.ctx.counters.SessionVoteCount},
          {"vote_set", !voting.display().VoteQuestion.empty()}};
}

json ListsJson(const DrawLists& lists) { return {{"winners", lists.winners}, {"codes", lists.codes}}; }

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
    v.voting.OpenPanel();
    return Response::json(VotingJson(v));
  });
  router.add(Method::Put, "/api/voting/setup", [&voting](const Request& request) {
    const VoteSetupRow row = SetupFromBody(request);
    voting.SaveSetup(row);
    return OkResponse();
  });
  router.add(Method::Post, "/api/voting/set", [&voting](const Request& request) {
    const std::string description = Text(request, "template");
    voting.SetVote(description);
    return OkResponse();
  });
  router.add(Method::Post, "/api/voting/reset-all", [&voting](const Request&) {
    voting.ResetAll();
    return OkResponse();
  });
  router.add(Method::Post, "/api/voting/reset-results", [&voting](const Request&) {
    voting.ResetResults();
    return OkResponse();
  });
  router.add(Method::Post, "/api/voting/show", [&voting](const Request&) {
    voting.ShowVoting();
    return OkResponse();
  });
  router.add(Method::Post, "/api/voting/show-results", [&voting](const Request&) {
    voting.ShowVotingResults();
    return OkResponse();
  });

  router.add(Method::Get, "/api/voting/pictures", [&v](const Request&) {
    json folders = json::array();
    for (const PictureFolder& folder : ListVotePictures(v.ctx.home))
      folders.push_back({{"folder", folder.folder}, {"files", folder.files}});
    return Response::json({{"folders", folders}});
  });
  router.add(Method::Post, "/api/voting/picture", [&voting](const Request& request) {
    const char letter = *LetterField(request, "picture", 'D');
    const std::string file = RequiredText(request, "file");
    voting.ChangePicture(letter - 'A', file);
    return OkResponse();
  });

  router.add(Method::Get, "/api/voting/options", [&v](const Request&) { return Response::json(OptionsJson(v)); },
             guarded_by("system"));
  router.add(Method::Put, "/api/voting/options/vote-text", [&v](const Request& request) {
    const std::string text = RequiredText(request, "text");
    v.voting.SetVoteText(text);
    return Response::json(OptionsJson(v));
  }, guarded_by("system"));
  router.add(Method::Put, "/api/voting/options/prize-sending", [&v](const Request& request) {
    const bool enabled = Flag(request, "enabled");
    v.draws.SetPrizeSending(enabled);
    return Response::json(OptionsJson(v));
  }, guarded_by("system"));

  router.add(Method::Get, "/api/draws", [&draws](const Request&) { return Response::json(DrawsJson(draws)); });
  router.add(Method::Post, "/api/draws/vote", [&draws](const Request& request) {
    const std::optional<char> letter = LetterField(request, "letter", 'Z');
    draws.PickVoteWinner(letter);
    return OkResponse();
  });
  router.add(Method::Post, "/api/draws/prize", [&draws](const Request&) {
    draws.PickPrizeWinner();
    return OkResponse();
  });
  router.add(Method::Post, "/api/draws/send", [&draws](const Request& request) {
    const std::string confirm = Text(request, "confirm");
    const std::string message = Text(request, "message");
    const bool sure = Flag(request, "sure");
    draws.SendWinnerSms(confirm, message, sure);
    return OkResponse();
  });
}

}  // namespace zeb
