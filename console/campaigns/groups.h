// zivudiVEVE groups: guests join a mailing group by texting the join keyword
// and the group's name, and leave it with the leave keyword (JoinGroup and
// LeaveGroup, reached from the intake's dispatch); the operator's
// " zivudiVEVE " tab adds, renames and removes groups and sets both
// keywords. A number belongs to one group at most. The bulk sender reads
// the memberships from the database. Pages are told of every change under
// the topic "groups".
//
// Operator mistakes throw CampaignRefusal (the message box text) or
// std::invalid_argument; the guests' commands log their own failures.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/core/console_context.h"

namespace zeb {

enum class GroupCommand {
  kDone,        // joined, left, or already a member of a group
  kNoSuchGroup, // no group has that name
  kFailed,      // a database failure, logged
};

struct GroupRow {
  std::int64_t id = 0;
  std::string name;
  std::int64_t members = 0;
};

class Groups {
 public:
  explicit Groups(ConsoleContext& ctx);
  Groups(const Groups&) = delete;
  Groups& operator=(const Groups&) = delete;

  // text: the whole SMS; the keyword is removed wherever it stands and the
  // rest, trimmed, names the group (without regard to case).
  GroupCommand JoinGroup(const std::string& stored_number, const std::string& text);
  GroupCommand LeaveGroup(const std::string& stored_number, const std::string& text);

  // Sorted by name. Throws DatabaseError.
  std::vector<GroupRow> List();
  // "Add": the name without anything but letters and digits.
  void Add(const std::string& name);
  // The grid's in-place change, by "Add"'s rules.
  void Rename(std::int64_t id, const std::string& name);
  // After the operator's Yes: the group and all its memberships.
  void Remove(std::int64_t id);
  // The name of the group with that id; CampaignRefusal when it has gone.
  std::string NameOf(std::int64_t id);

  // "Join Group Keyword" and "Leave Group Keyword": stored in zebconf.ini at
  // once. A blank keyword would claim every SMS and is refused; a keyword
  // takes letters and digits only. Throws FileError when it cannot be stored.
  void SetJoinKeyword(const std::string& keyword);
  void SetLeaveKeyword(const std::string& keyword);

 private:
  // The group the rest of text names once keyword is gone, or 0.
  std::int64_t NamedGroup(const std::string& text, const std::string& keyword);
  void Changed();

  ConsoleContext& ctx_;
};

// Every occurrence of find in text removed, comparing letters A to Z
// without regard to case. An empty find changes nothing.
std::string RemoveEveryNoCase(const std::string& text, const std::string& find);

}  // namespace zeb
