/*
 * Checks and stores the operator's chat setup. The operations share one order: check, write the
 * lasting copy, update the copy in memory, then tell the pages, so a throw from a check or a write
 * leaves memory as it was. The name and join message last in the ChatSetup row; the icon and the
 * template last in zebconf.
 */
#include "console/chat/chat_setup.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/settings/settings.h"
#include "console/chat/chat_texts.h"

namespace zeb {
namespace {

namespace ct = chat_text;

// Characters, not bytes: the panel counts what the operator sees.
std::size_t Characters(std::string_view text) {
  // Counts the bytes that do not continue a UTF-8 character (those not of the form 10xxxxxx): é is
  // C3 A9 and counts as 1.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Tabs, line breaks and other control characters count as blanks too. Without the cast, bytes
// above 0x7F could be negative where char is signed, and accented letters would be refused.
bool HasBlank(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace

// The preview has 24 characters besides the name, so a name of 6 leaves 320 - 30 = 290. The
// comparison comes first because the subtraction is unsigned and would wrap round for a long name.
std::size_t JoinMessageLimit(std::string_view system_name) {
  const std::size_t preview = Characters(ct::WelcomePreview(system_name));
  return preview >= ct::kJoinTextLimit ? 0 : ct::kJoinTextLimit - preview;
}

void ChatSetup::Save(const ChatSetupFields& fields) {
  if (fields.system_name.empty()) throw Refusal(std::string(ct::kNameMissing));
  if (HasBlank(fields.system_name)) throw Refusal(std::string(ct::kNameHasSpace));
  const std::size_t limit = JoinMessageLimit(fields.system_name);
  if (Characters(fields.join_message) > limit) throw Refusal(ct::JoinMessageTooLong(limit));
  // The row is made when the database is; a file that lost it gets it back.
  if (ctx_.db.execute("UPDATE ChatSetup SET ChatSystemName = ?, ChatJoinMessage = ?", fields.system_name,
                      fields.join_message) == 0)
    ctx_.db.execute("INSERT INTO ChatSetup (ChatSystemName, ChatJoinMessage) VALUES (?, ?)", fields.system_name,
                    fields.join_message);
  ctx_.options.ChatSystemName = fields.system_name;
  ctx_.options.ChatJoinMessage = fields.join_message;
  ctx_.notifier.Changed("chat");
}

void ChatSetup::SetChatIcon(std::string_view icon) {
  if (std::find(kChatIcons.begin(), kChatIcons.end(), icon) == kChatIcons.end())
    throw std::invalid_argument("icon must be chat2.png, chat3.png, chat4.png or chat5.png");
  WriteSetting(ctx_.zebconf, setting::ChatIcon, std::string(icon));
  ctx_.settings.setup.ChatIcon = std::string(icon);
  ctx_.notifier.Changed("chat");
}

void ChatSetup::ActivateChatTemplate(const std::string& description) {
  if (description.empty()) throw Refusal(std::string(ct::kNothingSelected));
  const IniFile registry(ctx_.home.templates_ini());
  const std::string file = registry.read_string(description, "file", "");
  const auto template_file = ctx_.home.resolve_template(file);
  std::error_code error;
  // With the error argument a file system failure makes is_regular_file answer false, so it ends
  // in the same refusal rather than another exception.
  if (registry.read_string(description, "type", "") != "chat" || !template_file ||
      !std::filesystem::is_regular_file(*template_file, error))
    throw Refusal(std::string(ct::kChatTemplateNotFound));
  WriteSetting(ctx_.zebconf, setting::ChatTemplate, file);
  ctx_.settings.style.ChatTemplate = file;
  // Without a screen output the choice is still stored; with one, the template is set before the
  // page is built from it.
  if (ScreenOutput* output = ctx_.with.output) {
    output->SetCurrentTemplate(file);
    output->UpdateHTML();
  }
  ctx_.notifier.Changed("chat");
}

}  // namespace zeb
