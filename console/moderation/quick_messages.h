// The operator's ready-made screen messages: "djquickmsg.ini" in the
// configuration folder, section "messages", one key per message text whose
// value is the time it was added. Listed sorted, under the picker's first
// item "Select quick message".
//
// REQUIRES: loop thread.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/program/refusal.h"
#include "console/core/console_context.h"

namespace zeb {

inline constexpr std::string_view kSelectQuickMessage = "Select quick message";
inline constexpr std::string_view kQuickMessageSection = "messages";

class QuickMessages {
 public:
  explicit QuickMessages(ConsoleContext& ctx);
  QuickMessages(const QuickMessages&) = delete;
  QuickMessages& operator=(const QuickMessages&) = delete;

  // LoadQuickMessages: rereads the file; the texts in sorted order.
  void Load();
  const std::vector<std::string>& texts() const { return texts_; }
  // The picker: "Select quick message", then the texts.
  std::vector<std::string> PickerItems() const;

  // Adds text (trimmed; line breaks become blanks) with the current time.
  // A blank text adds nothing and returns false. Throws Refusal (400)
  // for a text the file cannot keep as a key (an "=", or a leading "[" or
  // ";"), so the operator keeps the text and is told why.
  bool Add(const std::string& text);
  // Removes text from the file; a blank text does nothing.
  void Delete(const std::string& text);

 private:
  void Changed();

  ConsoleContext& ctx_;
  IniFile ini_;
  std::vector<std::string> texts_;
};

}  // namespace zeb
