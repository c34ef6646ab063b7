#include "console/moderation/request_dispatch.h"

#include <string_view>

namespace zeb {
namespace {

// Characters of the keyword; the entry text starts right after it, with the
// blank that follows the keyword ("Birthday", "Request", "PM").
std::size_t KeywordLength(RequestListKind kind) {
  switch (kind) {
    case RequestListKind::kBirthday: return 8;
    case RequestListKind::kRequest: return 7;
    case RequestListKind::kPrivate: return 2;
  }
  return 0;
}

DispatchTable::Handler ListHandler(ConsoleContext& ctx, RequestLists& lists, RequestListKind kind) {
  return [&ctx, &lists, kind](const IncomingMessage& message) {
    const std::string name = ctx.with.users ? ctx.with.users->Get_UserName(message.stored_number) : "";
    const std::string entry = RequestEntry(kind, name, message.text);
    switch (kind) {
      case RequestListKind::kBirthday: lists.AddBirthdayRequest(entry); break;
      case RequestListKind::kRequest: lists.AddRequest(entry); break;
      case RequestListKind::kPrivate: lists.AddPrivateMessage(entry); break;
    }
    return false;
  };
}

}  // namespace

std::string RequestEntry(RequestListKind kind, const std::string& screen_name, const std::string& text) {
  std::string_view rest = text;
  while (!rest.empty() && static_cast<unsigned char>(rest.front()) <= ' ') rest.remove_prefix(1);
  // From the 9th, 8th or 3rd character on, as the lists have always shown it.
  const std::size_t skip = KeywordLength(kind);
  rest = rest.size() > skip ? rest.substr(skip) : std::string_view{};
  return "From: " + screen_name + " - " + std::string(rest);
}

void RegisterRequestListDispatch(DispatchTable& table, ConsoleContext& ctx, RequestLists& lists) {
  table.Set(MessageKind::kBirthday, ListHandler(ctx, lists, RequestListKind::kBirthday));
  table.Set(MessageKind::kRequest, ListHandler(ctx, lists, RequestListKind::kRequest));
  table.Set(MessageKind::kPrivate, ListHandler(ctx, lists, RequestListKind::kPrivate));
}

}  // namespace zeb
