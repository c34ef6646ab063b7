// The chat's "Setup" sub-tab: the ChatSetup row (the system name, without
// spaces, and the join message, which with the welcome preview must fit in
// 320 characters), the chat icon beside announcements, and "Activate
// Private Chat Template", which makes a registered chat template the output
// template. A saved name and message take effect at once.
//
// Operator actions throw Refusal with the message box text.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/core/console_context.h"

namespace zeb {

struct ChatSetupFields {
  std::string system_name;
  std::string join_message;
};

// The icons the four pictures of the "Icon" group choose.
inline constexpr std::array<std::string_view, 4> kChatIcons = {"chat2.png", "chat3.png", "chat4.png", "chat5.png"};

// How many characters the join message may have beside this name's preview
// ("Welcome 2 " + name + " Your ID is XX"); 0 when the name leaves no room.
std::size_t JoinMessageLimit(std::string_view system_name);

class ChatSetup {
 public:
  explicit ChatSetup(ConsoleContext& ctx) : ctx_(ctx) {}

  ChatSetupFields Fields() const { return {ctx_.options.ChatSystemName, ctx_.options.ChatJoinMessage}; }
  // "Save": stores the row and the copy in memory. Throws Refusal for a
  // name with a space or none, or a message beyond JoinMessageLimit;
  // DatabaseError when the row cannot be written.
  void Save(const ChatSetupFields& fields);

  // One of kChatIcons, written to zebconf.ini at once. Throws
  // std::invalid_argument for another name, FileError when it cannot be written.
  void SetChatIcon(std::string_view icon);

  // description: the chosen entry of the "Template" list (type "chat").
  void ActivateChatTemplate(const std::string& description);

 private:
  ConsoleContext& ctx_;
};

}  // namespace zeb
