// The three session lists of guest texts meant for the operator, not the
// screen: birthday dedications, requests (also the operator's own
// reminders) and private messages. Each list remembers the entry texts it
// has taken this run, so a text sent again is not listed again, even after
// the operator deleted it. Items carry an id so that two browsers can delete
// without removing each other's neighbours. Lost at exit.
//
// REQUIRES: loop thread.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/console_context.h"

namespace zeb {

enum class RequestListKind { kBirthday, kRequest, kPrivate };

class RequestLists {
 public:
  struct Item {
    std::uint64_t id;
    std::string text;  // entry + " - " + "hh:nn:ss"
  };

  explicit RequestLists(ConsoleContext& ctx) : ctx_(ctx) {}
  RequestLists(const RequestLists&) = delete;
  RequestLists& operator=(const RequestLists&) = delete;

  // Appends entry + " - " + the time "hh:nn:ss" and counts one more
  // message this session, unless the entry was already taken this run.
  // True when it was listed. The caller refreshes the counts.
  bool AddBirthdayRequest(const std::string& entry) { return Add(RequestListKind::kBirthday, entry); }
  bool AddRequest(const std::string& entry) { return Add(RequestListKind::kRequest, entry); }
  bool AddPrivateMessage(const std::string& entry) { return Add(RequestListKind::kPrivate, entry); }

  // Removes the items with these ids (unknown ids are ignored), then
  // RefreshCounts. The memory of taken entries stays. Returns how many went.
  std::size_t Delete(RequestListKind kind, const std::vector<std::uint64_t>& ids);

  const std::vector<Item>& items(RequestListKind kind) const { return list(kind).items; }
  std::size_t size(RequestListKind kind) const { return list(kind).items.size(); }

 private:
  struct List {
    std::vector<Item> items;
    std::set<std::string, std::less<>> taken;
  };

  bool Add(RequestListKind kind, const std::string& entry);
  List& list(RequestListKind kind) { return lists_[static_cast<std::size_t>(kind)]; }
  const List& list(RequestListKind kind) const { return lists_[static_cast<std::size_t>(kind)]; }

  ConsoleContext& ctx_;
  std::array<List, 3> lists_;
  std::uint64_t next_id_ = 1;
};

// "birthday", "request", "private" in routes and events.
std::string_view RequestListName(RequestListKind kind);
// False when name is none of them.
bool RequestListFromName(std::string_view name, RequestListKind& kind);

}  // namespace zeb
