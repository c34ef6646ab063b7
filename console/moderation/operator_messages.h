// The operator's own screen messages and identity: Post Message (to the
// screen through the message store under the sender "DJ", or as a reminder
// into the request list), and the name and icon under which operator
// messages appear ("OperatorName", "OperatorIcon" of "zebconf.ini",
// written at once).
//
// REQUIRES: loop thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/core/console_context.h"
#include "console/moderation/request_lists.h"

namespace zeb {

inline constexpr std::string_view kOperatorReminderPrefix = "Operator Reminder: ";
inline constexpr std::string_view kOperatorNameRefused =
    "You Can Not Set An Opetator Name using the name \"USER\"";
inline constexpr std::array<std::string_view, 4> kOperatorIcons = {"dj.png", "operator.png", "smiley.png",
                                                                   "info.png"};

class OperatorMessages {
 public:
  enum class Posted { kNothing, kToScreen, kReminder };

  OperatorMessages(ConsoleContext& ctx, RequestLists& lists) : ctx_(ctx), lists_(lists) {}
  OperatorMessages(const OperatorMessages&) = delete;
  OperatorMessages& operator=(const OperatorMessages&) = delete;

  // A blank text posts nothing. reminder: the "Add To Operator Request
  // Message Box" tick. Throws std::logic_error when the message store is
  // absent.
  Posted PostMessage(const std::string& text, bool reminder);

  // False when the name holds "user" in any case: the operator is told
  // kOperatorNameRefused and the name becomes empty (and is stored so).
  // Throws std::invalid_argument for a name with a line break.
  bool SetOperatorName(const std::string& name);
  // False (nothing stored) for a file that is not one of kOperatorIcons.
  bool SetOperatorIcon(const std::string& icon);

  const std::string& operator_name() const { return ctx_.settings.setup.OperatorName; }
  const std::string& operator_icon() const { return ctx_.settings.setup.OperatorIcon; }

 private:
  ConsoleContext& ctx_;
  RequestLists& lists_;
};

}  // namespace zeb
