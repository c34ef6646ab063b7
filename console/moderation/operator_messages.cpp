/*
 * Sends the operator's text to the message store or the request list, and carries a change of name
 * or icon to the ini file, the settings in memory and the pages, in that order. Blank text is
 * turned away first, so neither it nor a reminder needs a message store.
 */
#include "console/moderation/operator_messages.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "common/settings/setting_keys.h"
#include "common/text/date_format.h"
#include "console/moderation/text_trim.h"

namespace zeb {
namespace {

bool ContainsUser(std::string_view name) {
  std::string lower(name);
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char
  // parameter.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("user") != std::string::npos;
}

}  // namespace

OperatorMessages::Posted OperatorMessages::PostMessage(const std::string& text, bool reminder) {
  if (IsBlank(text)) return Posted::kNothing;
  if (reminder) {
    lists_.AddRequest(std::string(kOperatorReminderPrefix) + text);
    ctx_.RefreshCounts();
    return Posted::kReminder;
  }
  if (!ctx_.with.messages) throw std::logic_error("the message store is not running");
  ctx_.with.messages->AddMsg("DJ", text, FormatDateTime("dd/mm/yyyy hh:nn:ss", ctx_.loop.wall_now()));
  return Posted::kToScreen;
}

bool OperatorMessages::SetOperatorName(const std::string& name) {
  const bool refused = ContainsUser(name);
  // A refused name replaces the old one with nothing: "SuperUser" after "DJ Mike" leaves "".
  const std::string stored = refused ? std::string() : name;
  // Written first, so that an exception here leaves the name in memory as it was and tells no
  // page.
  WriteSetting(ctx_.zebconf, setting::OperatorName, stored);
  ctx_.settings.setup.OperatorName = stored;
  ctx_.notifier.Changed("operator");
  return !refused;
}

bool OperatorMessages::SetOperatorIcon(const std::string& icon) {
  if (std::find(kOperatorIcons.begin(), kOperatorIcons.end(), icon) == kOperatorIcons.end()) return false;
  WriteSetting(ctx_.zebconf, setting::OperatorIcon, icon);
  ctx_.settings.setup.OperatorIcon = icon;
  ctx_.notifier.Changed("operator");
  return true;
}

}  // namespace zeb
