/*
 * Offers the tag editor, the groups and the automatic replies of a Campaigns object over HTTP.
 * Small helpers turn body or query fields into typed values and throw when these do not fit;
 * others build the JSON for each editor. RegisterCampaignRoutes joins the two: an edit runs its
 * action and then answers with the editor's whole state, so a client can redraw from any reply.
 * Drafts live in the Campaigns object and not in the request, so an edit spans several calls
 * (begin, change, save) and all clients work on the same draft. The exports answer with CSV
 * instead.
 */
#include "console/campaigns/campaign_routes.h"

#include <charconv>

#include "common/encoder/stored_text.h"
#include "console/campaigns/campaign_texts.h"
#include "console/campaigns/campaigns.h"
#include "console/campaigns/group_export.h"
#include "console/server/attachment.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"

namespace zeb {
namespace {

using nlohmann::json;

// A whole number of the body or the query; nullopt when absent.
std::optional<std::int64_t> OptionalId(const Request& request, const char* name) {
  // The body goes first, and the query is read only when the body lacks the field. A JSON string
  // such as "5" is refused here, though the same text in the query is fine.
  if (const json* value = BodyField(request, name)) {
    if (!value->is_number_integer()) throw HttpError(400, std::string(name) + " must be a whole number");
    return value->get<std::int64_t>();
  }
  const std::string text = request.param(name);
  // An empty parameter counts as absent, so the caller decides whether a missing id is an error.
  if (text.empty()) return std::nullopt;
  std::int64_t id = 0;
  // The end pointer must reach the end of the text: "12a" parses as 12 but stops at the "a", and
  // so is refused. A number too large for 64 bits comes back as an error code.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size())
    throw HttpError(400, std::string(name) + " must be a whole number");
  return id;
}

// Only a number that decodes gets the plus sign. Catching the error here keeps one odd row from
// failing the whole list.
std::string ShownNumber(const std::string& stored) {
  try {
    return "+" + DecodeStoredText(stored);
  } catch (const ConversionError&) {
    return stored;  // a number another program wrote oddly is shown as stored
  }
}

// Serves both stored rows and the draft, so the two have the same keys on the client's side.
json TagJson(const TagRow& t) {
  return {{"id", t.id},
          {"castWORD", t.castWORD},
          {"Active", t.Active},
          {"Reply", t.Reply},
          {"ReplyLimit", t.ReplyLimit},
          {"RepliesSend", t.RepliesSend},
          {"ChanceWin", t.ChanceWin},
          {"ChanceWinLimit", t.ChanceWinLimit},
          {"ChanceWinRepliesSend", t.ChanceWinRepliesSend},
          {"NoWinReply", t.NoWinReply}};
}

json TagsJson(Campaigns& c) {
  json tags = json::array();
  // Read from the database on every call, so an answer sent after an edit already reflects it.
  for (const TagRow& row : ListTags(c.ctx.db)) tags.push_back(TagJson(row));
  const TagEditor& editor = c.tag_editor;
  const char* mode = editor.mode() == TagEditMode::kAdding    ? "adding"
                     : editor.mode() == TagEditMode::kEditing ? "editing"
                                                              : "browsing";
  // The draft is read only while the editor is editing; otherwise the client gets null.
  return {{"tags", tags},
          {"mode", mode},
          {"draft", editor.editing() ? TagJson(editor.draft()) : json(nullptr)},
          {"active_tags", c.tags.ActiveTags()}};
}

// An empty limit field is 0.
std::int64_t Limit(const Request& request, const char* name) {
  // Looks in the body only. A fraction such as 2.5 or a quoted "3" gives a 400 and is not rounded
  // or converted.
  const json* value = BodyField(request, name);
  if (!value) return 0;
  if (!value->is_number_integer()) throw HttpError(400, std::string(name) + " must be a whole number");
  return value->get<std::int64_t>();
}

// Builds the full set of editable fields each time, so a limit left out reaches the draft as 0 and
// not as its former value. The id and the two counters of sent replies are not taken from the
// request.
TagFields FieldsFromBody(const Request& request) {
  return TagFields{.castWORD = Text(request, "castWORD"),
                   .Active = Flag(request, "Active"),
                   .Reply = Text(request, "Reply"),
                   .ReplyLimit = Limit(request, "ReplyLimit"),
                   .ChanceWin = Flag(request, "ChanceWin"),
                   .ChanceWinLimit = Limit(request, "ChanceWinLimit"),
                   .NoWinReply = Text(request, "NoWinReply")};
}

json GroupsJson(Campaigns& c) {
  json groups = json::array();
  for (const GroupRow& g : c.groups.List())
    groups.push_back({{"id", g.id}, {"name", g.name}, {"members", g.members}});
  // LIMIT 1 asks only whether a number exists, without counting the table.
  const bool has_users = c.ctx.db.query_one("SELECT 1 FROM Numbers LIMIT 1").has_value();
  return {{"groups", groups},
          {"join_keyword", c.ctx.settings.setup.JoinGroup},
          {"leave_keyword", c.ctx.settings.setup.LeaveGroup},
          {"has_users", has_users}};
}

// Passes on both the requested name and the fallback; DownloadFileName makes the file name from
// them with the .csv ending.
Response CsvDownload(const std::string& csv, std::string_view name, std::string_view fallback) {
  return Response::text(csv, 200, "text/csv; charset=utf-8")
      .with_header("Content-Disposition", AttachmentDisposition(DownloadFileName(name, fallback, ".csv")));
}

// Matches the exact lower-case words and has no default: an unknown kind gives a 400, so a
// misspelt one cannot change the text of another reply.
ReplyKind KindFromBody(const Request& request) {
  const std::string kind = Text(request, "kind");
  if (kind == "authorised") return ReplyKind::kAuthorised;
  if (kind == "disregard") return ReplyKind::kDisregard;
  if (kind == "banned") return ReplyKind::kBanned;
  throw HttpError(400, "kind must be authorised, disregard or banned");
}

json RepliesJson(Campaigns& c) {
  const SetupOptions& o = c.ctx.options;
  const ReplySettings& r = c.replies;
  // During an edit the switches come from the draft, otherwise from the options in force; the
  // texts below come from the options in both cases. The values are given by position, so their
  // order must follow the fields of ReplySwitches.
  const ReplySwitches shown = r.editing() ? r.switches()
                                          : ReplySwitches{o.SendAuthorisedMsg, o.SendDisregardMsg, o.SendBannedMsg};
  return {{"editing", r.editing()},
          {"switches",
           {{"authorised", shown.SendAuthorisedMsg},
            {"disregard", shown.SendDisregardMsg},
            {"banned", shown.SendBannedMsg}}},
          {"texts", {{"authorised", o.AuthorisedSMSMsg}, {"disregard", o.DisregardSMSMsg}, {"banned", o.BannedSMSMsg}}}};
}

}  // namespace

// The handlers keep a reference to the Campaigns object, so it must outlive every use of the
// router.
void RegisterCampaignRoutes(Router& router, Campaigns& c) {
  const auto manager = [] { return guarded_by("manager"); };
  // Each riraZEZA edit answers the whole editor, as GET does.
  const auto tag_route = [&](Method method, const char* path, std::function<void(const Request&)> action) {
    // The action is captured by value because the helper's parameter is gone by the time a request
    // arrives; a reference to it would dangle.
    router.add(method, path, [&c, action](const Request& request) {
      // The GET routes pass an empty function, and calling one would throw. If an action throws,
      // the state below is not sent.
      if (action) action(request);
      return Response::json(TagsJson(c));
    }, manager());
  };
  tag_route(Method::Get, "/api/campaigns/tags", {});
  tag_route(Method::Post, "/api/campaigns/tags/add", [&c](const Request&) { c.tag_editor.Add(); });
  tag_route(Method::Post, "/api/campaigns/tags/edit", [&c](const Request& request) {
    c.tag_editor.Edit(WholeNumber(request, "id"));
  });
  // Changes the draft only through the fields sent here; the save route reads no body and works
  // from what the editor already holds.
  tag_route(Method::Put, "/api/campaigns/tags/draft",
            [&c](const Request& request) { c.tag_editor.Change(FieldsFromBody(request)); });
  tag_route(Method::Post, "/api/campaigns/tags/save", [&c](const Request&) { c.tag_editor.Save(); });
  tag_route(Method::Post, "/api/campaigns/tags/cancel", [&c](const Request&) { c.tag_editor.Cancel(); });
  tag_route(Method::Post, "/api/campaigns/tags/delete", [&c](const Request& request) {
    c.tag_editor.Delete(WholeNumber(request, "id"));
  });
  // Lists the phone numbers that were sent a tag, and is guarded by "system" where the other
  // routes here ask for "manager".
  router.add(Method::Get, "/api/campaigns/tags/sent", [&c](const Request&) {
    json rows = json::array();
    for (const TagSent& sent : c.tags.TagSentList()) rows.push_back({{"number", ShownNumber(sent.number)}, {"tag", sent.tag}});
    return Response::json({{"rows", rows}});
  }, guarded_by("system"));

  const auto group_route = [&](Method method, const char* path, std::function<void(const Request&)> action) {
    router.add(method, path, [&c, action](const Request& request) {
      if (action) action(request);
      return Response::json(GroupsJson(c));
    }, manager());
  };
  group_route(Method::Get, "/api/groups", {});
  group_route(Method::Post, "/api/groups", [&c](const Request& request) { c.groups.Add(Text(request, "name")); });
  group_route(Method::Put, "/api/groups/rename", [&c](const Request& request) {
    c.groups.Rename(WholeNumber(request, "id"), Text(request, "name"));
  });
  group_route(Method::Post, "/api/groups/remove", [&c](const Request& request) {
    const auto id = OptionalId(request, "id");
    // A missing id is answered with the text asking the user to select a group, while a malformed
    // one has already failed with a 400 in OptionalId.
    if (!id) throw Refusal(std::string(kSelectGroupToDelete));
    c.groups.Remove(*id);
  });
  group_route(Method::Put, "/api/groups/keywords", [&c](const Request& request) {
    // Each keyword is optional by itself: one that is absent stays as it is. The test is for
    // presence, so a keyword sent as empty text still reaches the setter.
    if (auto join = OptionalText(request, "join")) c.groups.SetJoinKeyword(*join);
    if (auto leave = OptionalText(request, "leave")) c.groups.SetLeaveKeyword(*leave);
  });
  router.add(Method::Get, "/api/groups/export", [&c](const Request& request) {
    const auto id = OptionalId(request, "group");
    if (!id) throw Refusal(std::string(kSelectGroup));
    // The name is looked up once and used twice, in the CSV and in the fallback file name.
    const std::string name = c.groups.NameOf(*id);
    // The joined fallback is a temporary that lives until the whole return expression is done, so
    // the view CsvDownload takes of it stays valid.
    return CsvDownload(SelectedGroupCsv(c.ctx.db, *id, name), request.param("name"),
                       std::string(kSelectedGroupExportName) + name);
  }, manager());
  router.add(Method::Get, "/api/groups/export-all", [&c](const Request& request) {
    return CsvDownload(AllGroupsCsv(c.ctx.db), request.param("name"), kAllGroupsExportName);
  }, manager());

  const auto reply_route = [&](Method method, const char* path, std::function<void(const Request&)> action) {
    router.add(method, path, [&c, action](const Request& request) {
      if (action) action(request);
      return Response::json(RepliesJson(c));
    }, manager());
  };
  reply_route(Method::Get, "/api/campaigns/replies", {});
  reply_route(Method::Post, "/api/campaigns/replies/edit", [&c](const Request&) { c.replies.Edit(); });
  reply_route(Method::Put, "/api/campaigns/replies/text", [&c](const Request& request) {
    c.replies.SetText(KindFromBody(request), RequiredText(request, "text"));
  });
  reply_route(Method::Put, "/api/campaigns/replies/switches", [&c](const Request& request) {
    // The three flags are given by position as authorised, disregard, banned, the order
    // RepliesJson uses too; swapping two would compile and switch the wrong reply.
    c.replies.SetSwitches({Flag(request, "authorised"), Flag(request, "disregard"), Flag(request, "banned")});
  });
  reply_route(Method::Post, "/api/campaigns/replies/save", [&c](const Request&) { c.replies.Save(); });
}

}  // namespace zeb
