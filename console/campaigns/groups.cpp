/*
 * Turns a guest's SMS into a group membership and carries out the operator's changes to groups and
 * keywords. Both guest commands find their group through NamedGroup, which strips the keyword and
 * looks up what is left, while Add and Rename share StoredGroupName so that both store a single
 * word. Groups and memberships are read from the database on each call; the two keywords are kept
 * in the settings in memory and in zebconf.ini. A change that succeeds ends in Changed, which
 * tells the pages.
 */
#include "console/campaigns/groups.h"

#include <algorithm>
#include <cctype>

#include "common/settings/settings.h"
#include "console/campaigns/campaign_texts.h"

namespace zeb {
namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a byte above 127 can be in a plain char.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Cuts every byte up to and including the space, so tabs, line breaks and other control characters
// go too. The unsigned comparison keeps bytes above 127 from counting as negative and being cut.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string LettersAndDigits(const std::string& name) {
  std::string kept;
  std::copy_if(name.begin(), name.end(), std::back_inserter(kept), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
  return kept;
}

// The blank test must come first, since IsLettersAndDigits accepts an empty text.
void CheckKeyword(const std::string& keyword) {
  if (Trimmed(keyword).empty()) throw CampaignRefusal(std::string(kEnterKeyword));
  if (!IsLettersAndDigits(keyword)) throw std::invalid_argument("A keyword takes letters and digits only");
}

// "Add"'s rules, which a rename follows as well: one word a guest can text.
std::string StoredGroupName(const std::string& name) {
  if (name.empty()) throw CampaignRefusal(std::string(kEnterKeyword));
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  if (lower == "stop" || lower == "gender" || lower == "name") throw CampaignRefusal(std::string(kReservedKeyword));
  const std::string stored = LettersAndDigits(name);
  // A group without a name would be joined by the bare keyword.
  if (stored.empty()) throw CampaignRefusal(std::string(kEnterKeyword));
  return stored;
}

}  // namespace

// Scans once from left to right and does not look again at what it has kept: removing "Join" from
// "JoJoinin" leaves "Join". The length test comes before std::equal so that the comparison never
// runs past the end of text.
std::string RemoveEveryNoCase(const std::string& text, const std::string& find) {
  if (find.empty()) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const bool match = i + find.size() <= text.size() &&
                       std::equal(find.begin(), find.end(), text.begin() + static_cast<std::ptrdiff_t>(i),
                                  [](char a, char b) { return Lower(a) == Lower(b); });
    if (match) {
      i += find.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

Groups::Groups(ConsoleContext& ctx) : ctx_(ctx) {}

void Groups::Changed() { ctx_.notifier.Changed("groups"); }

// With the keyword "Join", the text "Join Offers" becomes " Offers" and then "offers", which finds
// the group Offers. Where groups share a name the lowest ID is taken, and callers read 0 as no
// such group.
std::int64_t Groups::NamedGroup(const std::string& text, const std::string& keyword) {
  std::string name = Trimmed(RemoveEveryNoCase(text, keyword));
  std::transform(name.begin(), name.end(), name.begin(), Lower);
  // GroupName compares without regard to case.
  const auto row = ctx_.db.query_one("SELECT ID FROM GroupNames WHERE GroupName = ? ORDER BY GroupName, ID LIMIT 1",
                                     name);
  return row ? row->at(0).as_int() : 0;
}

GroupCommand Groups::JoinGroup(const std::string& stored_number, const std::string& text) {
  GroupCommand outcome = GroupCommand::kFailed;
  ctx_.Guarded(kJoinGroupLog, [&] {
    const std::int64_t group = NamedGroup(text, ctx_.settings.setup.JoinGroup);
    if (group == 0) {
      outcome = GroupCommand::kNoSuchGroup;
      return;
    }
    // A number that is already in a group stays there: a member of Offers who asks for Events is
    // answered kDone, with nothing inserted or counted.
    outcome = GroupCommand::kDone;
    // One group per number, whichever it is.
    if (ctx_.db.query_one("SELECT 1 FROM UserGroups WHERE UserNumber = ? LIMIT 1", stored_number)) return;
    ctx_.db.execute("INSERT INTO UserGroups (UserNumber, GroupID) VALUES (?, ?)", stored_number, group);
    ++ctx_.counters.SessionGroupJoins;
    ctx_.RefreshCounts();
    Changed();
  });
  return outcome;
}

GroupCommand Groups::LeaveGroup(const std::string& stored_number, const std::string& text) {
  GroupCommand outcome = GroupCommand::kFailed;
  ctx_.Guarded(kLeaveGroupLog, [&] {
    const std::int64_t group = NamedGroup(text, ctx_.settings.setup.LeaveGroup);
    if (group == 0) {
      outcome = GroupCommand::kNoSuchGroup;
      return;
    }
    // Leaving a group the number is not in also counts as done, but pages are told only when a row
    // was deleted.
    outcome = GroupCommand::kDone;
    if (ctx_.db.execute("DELETE FROM UserGroups WHERE UserNumber = ? AND GroupID = ?", stored_number, group) > 0)
      Changed();
  });
  return outcome;
}

std::vector<GroupRow> Groups::List() {
  // The members are counted in a subquery, so a group without any is still listed, with 0.
  std::vector<GroupRow> groups;
  for (const Row& row : ctx_.db.query(
           "SELECT ID, GroupName, (SELECT COUNT(*) FROM UserGroups WHERE GroupID = GroupNames.ID) AS Members "
           "FROM GroupNames ORDER BY GroupName ASC, ID"))
    groups.push_back({row.at(0).as_int(), row.at(1).as_text(), row.at(2).as_int()});
  return groups;
}

void Groups::Add(const std::string& name) {
  ctx_.db.execute("INSERT INTO GroupNames (GroupName) VALUES (?)", StoredGroupName(name));
  Changed();
}

// The name is checked before the UPDATE runs, so a bad name is refused even for an id that no
// longer exists; no row updated means the group has gone.
void Groups::Rename(std::int64_t id, const std::string& name) {
  if (ctx_.db.execute("UPDATE GroupNames SET GroupName = ? WHERE ID = ?", StoredGroupName(name), id) == 0)
    throw CampaignRefusal(std::string(kNoSuchGroup));
  Changed();
}

void Groups::Remove(std::int64_t id) {
  // Both deletes take effect together or not at all, so no membership is left pointing at a
  // removed group. Pages are told only after the commit.
  Transaction transaction(ctx_.db);
  ctx_.db.execute("DELETE FROM GroupNames WHERE ID = ?", id);
  ctx_.db.execute("DELETE FROM UserGroups WHERE GroupID = ?", id);
  transaction.commit();
  Changed();
}

std::string Groups::NameOf(std::int64_t id) {
  const auto row = ctx_.db.query_one("SELECT GroupName FROM GroupNames WHERE ID = ?", id);
  if (!row) throw CampaignRefusal(std::string(kNoSuchGroup));
  return row->at(0).as_text();
}

void Groups::SetJoinKeyword(const std::string& keyword) {
  CheckKeyword(keyword);
  // The file is written before memory changes: if writing throws, the running console keeps the
  // old keyword, as it does after a refusal.
  WriteSetting(ctx_.zebconf, setting::JoinGroup, keyword);
  ctx_.settings.setup.JoinGroup = keyword;
  Changed();
}

void Groups::SetLeaveKeyword(const std::string& keyword) {
  CheckKeyword(keyword);
  WriteSetting(ctx_.zebconf, setting::LeaveGroup, keyword);
  ctx_.settings.setup.LeaveGroup = keyword;
  Changed();
}

}  // namespace zeb
