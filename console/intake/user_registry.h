// The guests' rows of Numbers, keyed by the stored form of the phone number:
// created or refreshed for every incoming message, changed by the guests'
// own "name", "gender" and "stop" messages, and asked for the screen name
// and gender that label every sender, including the pseudo-senders "DJ"
// (named by OperatorName) and "ChatSys" (named by ChatSystemName), which
// have no row. The operator's own edits of guests belong to users/.
//
// The guest total (ctx.counters.UserCount) is counted once at start-up and
// then kept by whatever adds or removes Numbers rows, here by RegisterSender
// and OptOut; it is never recounted per message.
//
// REQUIRES: loop thread; ctx and filter outlive the registry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/loop/event_loop.h"
#include "console/core/collaborators.h"
#include "console/core/console_context.h"
#include "console/intake/word_filter.h"

namespace zeb {

inline constexpr std::string_view kOperatorSender = "DJ";
inline constexpr std::string_view kChatSystemSender = "ChatSys";

// The name a guest may not take: the eleven fixed ones and the operator's
// name, whole name against whole entry, without regard to case.
bool IsReservedName(std::string_view name, std::string_view operator_name);

// "USER" followed by the row's ID: the name of a guest who has not set one.
std::string DefaultScreenName(std::int64_t id);

class UserRegistry final : public UserDirectory {
 public:
  UserRegistry(ConsoleContext& ctx, const WordFilter& filter);
  UserRegistry(const UserRegistry&) = delete;
  UserRegistry& operator=(const UserRegistry&) = delete;

  // A known number's LastUsed becomes now; a new number gets a row (its
  // session, Joined = LastUsed = started, not banned, the default screen
  // name) and moves the guest counters. Either way the information label
  // shows the guest total. Throws DatabaseError; the caller guards.
  void RegisterSender(const std::string& stored_number, WallTime started);
  // True when a row of the number is banned. Throws DatabaseError.
  bool IsBanned(const std::string& stored_number);

  // "stop": the guest's rows and group memberships go; votes and chat logs
  // stay. Nothing is sent. Throws DatabaseError; the caller guards.
  void OptOut(const std::string& stored_number);
  // "name ...": the screen name the text asks for, unless it is reserved or
  // empty; a name already taken gets the count of its holders appended.
  // Guards itself ("SetUserName - ").
  void SetUserName(const std::string& stored_number, const std::string& text);
  // "gender ...": "Female" when what follows holds an "f", else "Male";
  // nothing when nothing follows. Guards itself ("SetGender - ").
  void SetGender(const std::string& stored_number, const std::string& text);

  // Screen name: OperatorName for "DJ", ChatSystemName for "ChatSys", else
  // the row's name or its default; empty and logged ("Get_UserName - ")
  // when the number has no row or the look-up fails.
  std::string Get_UserName(const std::string& sender) override;
  // "Male", "Female" or empty; a failure is logged ("Get_Gender - ").
  std::string Get_Gender(const std::string& sender) override;

  // Everything the message store copies into a new message, in one look-up;
  // all empty, and logged as Get_UserName logs, without a row.
  struct SenderDetails {
    std::string name;
    std::string gender;
    std::string user_id;  // the row's ID as text, empty without a row
    bool active_chat_user = false;
  };
  SenderDetails Describe(const std::string& sender);

 private:
  struct GuestRow {
    std::int64_t id = 0;
    std::string name;  // already defaulted when null
    std::string gender;
    bool active_chat_user = false;
  };
  // The number's row (the first by ID when an import left two).
  std::optional<GuestRow> FindGuest(const std::string& stored_number);
  // The name of "DJ" or "ChatSys"; nullopt for any other sender.
  std::optional<std::string> PseudoSenderName(const std::string& sender) const;
  void ShowTotalUsers();

  ConsoleContext& ctx_;
  const WordFilter& filter_;
};

}  // namespace zeb
