/*
 * Fills and empties the session's request lists and maps each kind to its name and back. An entry
 * goes through the taken set before it is listed, and Delete touches only the items, so a deleted
 * entry stays known.
 */
#include "console/moderation/request_lists.h"

#include <algorithm>

#include "common/text/date_format.h"

namespace zeb {

bool RequestLists::Add(RequestListKind kind, const std::string& entry) {
  List& l = list(kind);
  // Compares the entry without its time; with the time, a repeat a second later would look new.
  if (l.taken.contains(entry)) return false;
  ++ctx_.counters.SessionMessageCount;
  // One counter serves all lists and is never set back, so an old id can't hit a newer item.
  l.items.push_back({next_id_++, entry + " - " + FormatDateTime("hh:nn:ss", ctx_.loop.wall_now())});
  l.taken.insert(entry);
  ctx_.notifier.Changed("requests", {{"list", RequestListName(kind)}});
  return true;
}

std::size_t RequestLists::Delete(RequestListKind kind, const std::vector<std::uint64_t>& ids) {
  std::vector<Item>& items = list(kind).items;
  const auto before = items.size();
  std::erase_if(items, [&](const Item& item) { return std::find(ids.begin(), ids.end(), item.id) != ids.end(); });
  const std::size_t removed = before - items.size();
  // Listeners hear only of real removals, but the counts are refreshed either way.
  if (removed > 0) ctx_.notifier.Changed("requests", {{"list", RequestListName(kind)}});
  ctx_.RefreshCounts();
  return removed;
}

std::string_view RequestListName(RequestListKind kind) {
  switch (kind) {
    case RequestListKind::kBirthday: return "birthday";
    case RequestListKind::kRequest: return "request";
    case RequestListKind::kPrivate: return "private";
  }
  return "";
}

bool RequestListFromName(std::string_view name, RequestListKind& kind) {
  for (RequestListKind k : {RequestListKind::kBirthday, RequestListKind::kRequest, RequestListKind::kPrivate}) {
    if (RequestListName(k) == name) {
      // Written only on a match; otherwise the caller's kind stays as it was.
      kind = k;
      return true;
    }
  }
  return false;
}

}  // namespace zeb
