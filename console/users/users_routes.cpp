#include "console/users/users_routes.h"

#include <charconv>

#include "console/server/body_fields.h"
#include "console/server/browser_session.h"
#include "console/server/router.h"
#include "console/users/user_database.h"
#include "console/users/users_texts.h"

namespace zeb {
namespace {

using nlohmann::json;

// A larger limit is answered with 400 and not quietly cut down.
constexpr std::int64_t kMaxPageRows = 500;

// The panel opens from System Setup, or from the Manager panel when
// managers may reach the database.
bool MayUse(const Request& request, const ConsoleContext& ctx) {
  const BrowserSession& session = request.browser_session();
  // The system right is enough alone. The manager right counts only while ManagerDBAccess is on,
  // and as the option is read on each call, a change takes effect at the next request.
  return session.has_right("system") || (session.has_right("manager") && ctx.options.ManagerDBAccess);
}

std::int64_t QueryNumber(const Request& request, const std::string& name, std::int64_t fallback, std::int64_t low,
                         std::int64_t high) {
  // A missing parameter and an empty one both give the fallback, which is not checked against the
  // range.
  const std::string text = request.param(name);
  if (text.empty()) return fallback;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end must be compared too:
  // "12x" parses as 12 but is refused. Text with a leading space or "+" and a number too large for
  // 64 bits are refused as well.
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    throw HttpError(400, name + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  return value;
}

UserOrder OrderParam(const Request& request) {
  // A call without an order gets the PhoneNo order; an unknown name is an error, so a misspelt one
  // does not go unnoticed.
  const auto order = ParseUserOrder(request.param("order", "PhoneNo"));
  if (!order) throw HttpError(400, "order must be PhoneNo, UserName, Gender, SessionName or Banned");
  return *order;
}

// Keeps a NULL column apart from an empty text in the answer: null against "".
json Nullable(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

json BuildJson(const KeyBuild& build) {
  return {{"running", build.running}, {"done", build.done}, {"to_do", build.to_do}};
}

json PageJson(UserDatabase& users, UserOrder order, std::int64_t offset, std::int64_t limit) {
  json out{{"order", UserOrderName(order)}, {"offset", offset}, {"total", users.grid.Total()}};
  json rows = json::array();
  // Until the keys are ready the rows stay empty in every order, not just PhoneNo, while total
  // still counts all guests. The client tells this from an empty table by "building".
  if (users.KeysReady()) {
    for (const UserRow& row : users.grid.Page(order, offset, limit))
      rows.push_back({{"id", row.id},
                      {"number", row.number},
                      {"name", Nullable(row.name)},
                      {"gender", Nullable(row.gender)},
                      {"session", Nullable(row.session)},
                      {"banned", row.banned}});
  }
  out["rows"] = rows;
  out["building"] = BuildJson(users.key_build());
  return out;
}

json ImportJson(const ImportProgress& p) {
  return {{"lines", p.lines},     {"checked", p.checked}, {"added", p.added},
          {"refused", p.refused}, {"refused_lines", p.refused_lines},
          {"running", p.running}, {"stopped", p.stopped}, {"error", p.error}};
}

// Runs an operator action on the users once the panel's right allows it.
template <typename Action>
Response Run(const Request& request, UserDatabase& users, Action action) {
  if (!MayUse(request, users.ctx)) return Response::error(403, "locked");
  return action();
}

}  // namespace

void RegisterUsersRoutes(Router& router, UserDatabase& users) {
  auto add = [&](Method method, const char* path, std::function<Response(const Request&)> action) {
    router.add(method, path, [&users, action](const Request& request) {
      return Run(request, users, [&] { return action(request); });
    });
  };

  add(Method::Get, "/api/users", [&users](const Request& request) {
    const UserOrder order = OrderParam(request);
    const std::int64_t offset = QueryNumber(request, "offset", 0, 0, INT64_MAX);
    const std::int64_t limit = QueryNumber(request, "limit", 100, 1, kMaxPageRows);
    return Response::json(PageJson(users, order, offset, limit));
  });
  // The panel comes to front: the first page, from counts made afresh.
  add(Method::Post, "/api/users/open", [&users](const Request& request) {
    users.grid.Refresh();
    const std::int64_t limit = QueryNumber(request, "limit", 100, 1, kMaxPageRows);
    return Response::json(PageJson(users, OrderParam(request), 0, limit));
  });
  add(Method::Get, "/api/users/find", [&users](const Request& request) {
    const UserOrder order = OrderParam(request);
    if (order != UserOrder::kPhoneNo && order != UserOrder::kUserName)
      throw HttpError(400, "order must be PhoneNo or UserName");
    if (!users.KeysReady()) return Response::json({{"building", BuildJson(users.key_build())}});
    return Response::json({{"position", users.grid.Find(order, request.param("text"))},
                           {"total", users.grid.Total()}});
  });

  add(Method::Post, "/api/users/ban", [&users](const Request& request) {
    return Response::json({{"banned", users.grid.ToggleBan(WholeNumber(request, "id"))}});
  });
  add(Method::Post, "/api/users/name", [&users](const Request& request) {
    users.grid.SetScreenName(WholeNumber(request, "id"), Text(request, "name"));
    return OkResponse();
  });
  add(Method::Post, "/api/users/gender", [&users](const Request& request) {
    users.grid.SetGender(WholeNumber(request, "id"), Text(request, "gender"));
    return OkResponse();
  });
  add(Method::Post, "/api/users/delete", [&users](const Request& request) {
    users.grid.DeleteUser(WholeNumber(request, "id"));
    return OkResponse();
  });

  add(Method::Get, "/api/users/import",
      [&users](const Request&) { return Response::json(ImportJson(users.import.progress())); });
  add(Method::Post, "/api/users/import", [&users](const Request& request) {
    users.import.Start(RequiredText(request, "text"));
    return Response::json(ImportJson(users.import.progress()));
  });
  add(Method::Post, "/api/users/import/stop", [&users](const Request&) {
    users.import.Stop();
    return Response::json(ImportJson(users.import.progress()));
  });

  add(Method::Get, "/api/users/export", [&users](const Request&) {
    if (users.grid.Total() == 0) throw Refusal(std::string(kNoUsersToExport));
    return Response::later([&users](LaterAnswer answer) {
      users.exporter.Build(
          [answer](std::string csv) {
            answer(Response::text(std::move(csv), 200, "text/csv; charset=windows-1252")
                       .with_header("Content-Disposition",
                                    "attachment; filename=\"" + std::string(kExportFileName) + "\""));
          },
          [answer](std::string error) { answer(Response::error(500, error)); });
    });
  });
}

}  // namespace zeb
