/*
 * Keeps the quick message list in step with its ini file. Add and Delete write to the file, then
 * reread it and notify the pages; the list is empty until the first Load.
 */
#include "console/moderation/quick_messages.h"

#include <algorithm>
#include <cctype>

#include "common/text/date_format.h"
#include "console/moderation/text_trim.h"

namespace zeb {
namespace {

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string WithoutLineBreaks(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return out;
}

}  // namespace

QuickMessages::QuickMessages(ConsoleContext& ctx) : ctx_(ctx), ini_(ctx.home.dj_quick_msg_ini()) {}

void QuickMessages::Load() {
  std::vector<IniFile::Entry> entries = ini_.entries(kQuickMessageSection);
  // Sorted as whole lines without regard to case, as the list always was.
  std::stable_sort(entries.begin(), entries.end(), [](const IniFile::Entry& a, const IniFile::Entry& b) {
    // The time takes part in the comparison only when two texts differ in nothing but case.
    return LowerAscii(a.first + "=" + a.second) < LowerAscii(b.first + "=" + b.second);
  });
  texts_.clear();
  for (const auto& [key, value] : entries) texts_.push_back(key);
}

std::vector<std::string> QuickMessages::PickerItems() const {
  std::vector<std::string> items{std::string(kSelectQuickMessage)};
  items.insert(items.end(), texts_.begin(), texts_.end());
  return items;
}

bool QuickMessages::Add(const std::string& text) {
  // Breaks become blanks before trimming, so a text of line breaks alone ends up empty and is
  // turned away below.
  const std::string key = Trimmed(WithoutLineBreaks(text));
  if (key.empty()) return false;
  if (key.find('=') != std::string::npos) throw Refusal("A quick message can not contain \"=\"", 400);
  if (key.front() == '[' || key.front() == ';')
    throw Refusal("A quick message can not start with \"[\" or \";\"", 400);
  ini_.write(kQuickMessageSection, key, FormatDateTime("ddd dd mmm - hh:nn:ss am/pm", ctx_.loop.wall_now()));
  Changed();
  return true;
}

void QuickMessages::Delete(const std::string& text) {
  if (IsBlank(text)) return;
  // The text is passed on untrimmed, so it should be given as listed.
  ini_.erase_key(kQuickMessageSection, text);
  Changed();
}

void QuickMessages::Changed() {
  // Reread before the notice, so a page that asks at once gets the new list.
  Load();
  ctx_.notifier.Changed("quickmessages");
}

}  // namespace zeb
