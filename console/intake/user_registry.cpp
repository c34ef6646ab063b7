/*
 * Keeps the guests' rows in step with their messages and answers who a sender is. Look-ups go
 * through PseudoSenderName first and FindGuest second, so the two pseudo-senders never cost a
 * query. RegisterSender, IsBanned and OptOut let database errors out to their caller, while the
 * name, gender and label methods run their SQL inside ctx_.Guarded. RegisterSender and OptOut move
 * the shared guest counter by the rows they add or remove, and ShowTotalUsers prints that counter.
 */
#include "console/intake/user_registry.h"

#include <array>
#include <stdexcept>

#include "common/db/db_time.h"
#include "console/intake/text_case.h"
#include "console/intake/wide_text.h"

namespace zeb {
namespace {

// The comparison ignores case but not spaces or dots, so "dj", "d j" and "d.j" each need an entry.
// Keep the array size equal to the list: spare elements would be empty views.
constexpr std::array<std::string_view, 11> kReservedNames = {
    "dj", "boss", "manager", "admin", "administrator", "landlord", "land lord", "user", "bar manager", "d j", "d.j"};

}  // namespace

bool IsReservedName(std::string_view name, std::string_view operator_name) {
  for (std::string_view reserved : kReservedNames)
    if (EqualsNoCase(name, reserved)) return true;
  return EqualsNoCase(name, operator_name);
}

std::string DefaultScreenName(std::int64_t id) { return "USER" + std::to_string(id); }

UserRegistry::UserRegistry(ConsoleContext& ctx, const WordFilter& filter) : ctx_(ctx), filter_(filter) {}

void UserRegistry::RegisterSender(const std::string& stored_number, WallTime started) {
  const std::int64_t refreshed = ctx_.db.execute("UPDATE Numbers SET LastUsed = ? WHERE UserNumber = ?",
                                                 ToDbTime(ctx_.loop.wall_now()), stored_number);
  // No row updated means the number is new, which saves a separate look-up. On this path both
  // times come from started, not from the clock.
  if (refreshed == 0) {
    const std::string joined = ToDbTime(started);
    ctx_.db.execute(
        "INSERT INTO Numbers (UserNumber, SessionName, Joined, LastUsed, Banned) VALUES (?, ?, ?, ?, ?)",
        stored_number, ctx_.session.name, joined, joined, false);
    // Counted once at start-up and kept as rows come and go: a COUNT(*) per
    // new guest grows with the table.
    ++ctx_.counters.UserCount;
    ++ctx_.counters.SessionNewUsers;
    // The default name contains the row's ID, which exists only after the INSERT. Read it before
    // any other insert on this connection, then fill in ScreenName with a second statement.
    const std::int64_t id = ctx_.db.last_insert_id();
    ctx_.db.execute("UPDATE Numbers SET ScreenName = ? WHERE ID = ?", DefaultScreenName(id), id);
    ctx_.notifier.Changed("users");
    ctx_.RefreshCounts();
  }
  ShowTotalUsers();
}

bool UserRegistry::IsBanned(const std::string& stored_number) {
  // One banned row is enough, even if another row of the same number is not banned.
  return ctx_.db.query_one("SELECT 1 FROM Numbers WHERE UserNumber = ? AND Banned = 1 LIMIT 1", stored_number)
      .has_value();
}

void UserRegistry::OptOut(const std::string& stored_number) {
  // An import may have left two rows of one number: all of them go.
  const std::int64_t removed = ctx_.db.execute("DELETE FROM Numbers WHERE UserNumber = ?", stored_number);
  // Subtracts the rows really deleted: two for a doubled number, none for an unknown one.
  ctx_.counters.UserCount -= static_cast<int>(removed);
  ctx_.db.execute("DELETE FROM UserGroups WHERE UserNumber = ?", stored_number);
  ctx_.notifier.Changed("users");
  ctx_.notifier.Changed("groups");
  ShowTotalUsers();
}

void UserRegistry::SetUserName(const std::string& stored_number, const std::string& text) {
  ctx_.Guarded("SetUserName - ", [&] {
    const std::string filtered = filter_.enabled() ? filter_.FilterText(text) : text;
    // Every "name" goes, not just the keyword: "name renamed" becomes " red" and, trimmed, "red".
    // The trimmed view is copied into name while the temporary it points into still lives.
    std::string name(TrimText(RemoveAllNoCase(filtered, "name")));
    const std::size_t length = CharacterCount(name);
    // Nobody may pose as one of the default "USER" names.
    name = ReplaceAllNoCase(name, "user", "FAKE USER");
    if (length == 0 || IsReservedName(name, ctx_.settings.setup.OperatorName)) return;
    // COUNT(*) yields a row even when nothing matches, so the result can be dereferenced. The
    // guest's own row counts too: asking for "Bob" again while holding it gives "Bob1".
    const std::int64_t holders =
        ctx_.db.query_one("SELECT COUNT(*) FROM Numbers WHERE ScreenName = ?", name)->at(0).as_int();
    if (holders > 0) name += std::to_string(holders);
    ctx_.db.execute("UPDATE Numbers SET ScreenName = ? WHERE UserNumber = ?", name, stored_number);
    ctx_.notifier.Changed("users");
  });
}

void UserRegistry::SetGender(const std::string& stored_number, const std::string& text) {
  ctx_.Guarded("SetGender - ", [&] {
    // Taking the keyword out first leaves a bare "gender" empty, so nothing is written. Folding
    // lets the search for a small f find "FEMALE" as well.
    const std::u32string rest = FoldedWide(TrimText(RemoveAllNoCase(text, "gender")));
    if (rest.empty()) return;
    const char* gender = rest.find(U'f') != std::u32string::npos ? "Female" : "Male";
    ctx_.db.execute("UPDATE Numbers SET Gender = ? WHERE UserNumber = ?", gender, stored_number);
    ctx_.notifier.Changed("users");
  });
}

std::string UserRegistry::Get_UserName(const std::string& sender) {
  if (auto name = PseudoSenderName(sender)) return *name;
  std::string name;
  ctx_.Guarded("Get_UserName - ", [&] {
    const auto guest = FindGuest(sender);
    // Thrown only to make Guarded log the missing row; name then stays empty. Get_Gender stays
    // silent in the same case.
    if (!guest) throw std::runtime_error("No guest has this number");
    name = guest->name;
  });
  return name;
}

std::string UserRegistry::Get_Gender(const std::string& sender) {
  if (PseudoSenderName(sender)) return {};
  std::string gender;
  ctx_.Guarded("Get_Gender - ", [&] {
    if (const auto guest = FindGuest(sender)) gender = guest->gender;
  });
  return gender;
}

UserRegistry::SenderDetails UserRegistry::Describe(const std::string& sender) {
  SenderDetails details;
  if (auto name = PseudoSenderName(sender)) {
    details.name = std::move(*name);
    return details;
  }
  std::optional<GuestRow> guest;
  ctx_.Guarded("Get_UserName - ", [&] {
    guest = FindGuest(sender);
    if (!guest) throw std::runtime_error("No guest has this number");
  });
  // Covers both a missing row and a failed look-up, since either leaves guest unset after Guarded
  // has logged it.
  if (!guest) return details;
  details.name = guest->name;
  details.gender = guest->gender;
  details.user_id = std::to_string(guest->id);
  details.active_chat_user = guest->active_chat_user;
  return details;
}

std::optional<UserRegistry::GuestRow> UserRegistry::FindGuest(const std::string& stored_number) {
  const auto row = ctx_.db.query_one(
      "SELECT ID, ScreenName, Gender, ActiveChatUser FROM Numbers WHERE UserNumber = ? ORDER BY ID LIMIT 1",
      stored_number);
  if (!row) return std::nullopt;
  GuestRow guest;
  guest.id = row->at(0).as_int();
  // Only a null name gets the default; an empty stored name is returned empty.
  guest.name = row->at(1).is_null() ? DefaultScreenName(guest.id) : row->at(1).as_text();
  guest.gender = row->at(2).as_text();
  guest.active_chat_user = row->at(3).as_bool();
  return guest;
}

// The match is exact, including case: "dj" is looked up as an ordinary number.
std::optional<std::string> UserRegistry::PseudoSenderName(const std::string& sender) const {
  if (sender == kOperatorSender) return ctx_.settings.setup.OperatorName;
  if (sender == kChatSystemSender) return ctx_.options.ChatSystemName;
  return std::nullopt;
}

void UserRegistry::ShowTotalUsers() {
  ctx_.ui.SetLabel("info", "Total Users: " + std::to_string(ctx_.counters.UserCount));
}

}  // namespace zeb
