// The "Template Manager" tab and the two toolbar buttons that put the
// remembered templates on the screen: Set Template, Set Quick Template, the
// Load dialog (template files under the templates folder only), Add and
// Remove of registrations, "Show Messages" and "Show Quick Template". The
// remembered choices are section "STYLE" of "zebconf.ini". Every action
// answers with the console's own message text when it refuses, and an action
// that renders answers why when the template did not reach the screen.
// A BluffTitler template is refused while no show player runs.
//
// REQUIRES: loop thread.
#pragma once

#include <string>
#include <vector>

#include "console/core/console_context.h"
#include "console/output/output_driver.h"
#include "console/output/template_registry.h"

namespace zeb {

namespace template_texts {
inline constexpr std::string_view kNothingSelected = "You have not selected anything";
inline constexpr std::string_view kMessageTemplateNotFound =
    "The Template File for Message you have selected can not be found";
inline constexpr std::string_view kQuickTemplateNotFound =
    "The Template File for Quick Template you have selected can not be found";
inline constexpr std::string_view kSelectTemplate = "You must select a Template";
inline constexpr std::string_view kGiveDescription = "You must give a decription";
inline constexpr std::string_view kSelectType = "You must select a template type";
inline constexpr std::string_view kNothingToRemove = "You have not selected a template to remove";
inline constexpr std::string_view kConfirmRemove = "Are you sure you wish to remove this template?";
inline constexpr std::string_view kNoQuickTemplate = "No quick template is set";
}  // namespace template_texts

// An action's answer: ok, or the message the operator is shown.
struct TemplateActionResult {
  bool ok = true;
  std::string message;
  static TemplateActionResult Refused(std::string_view text) { return {false, std::string(text)}; }
};

// What the Load dialog puts into the "File" and "Description" edits.
struct LoadedTemplate {
  std::string file;         // relative to the templates folder, "\" separators
  std::string description;  // the file name up to its first dot
};

class TemplateManager {
 public:
  // Fills the lists and enables "Show Quick Template" when the quick
  // template file exists.
  TemplateManager(ConsoleContext& ctx, OutputDriver& output);
  TemplateManager(const TemplateManager&) = delete;
  TemplateManager& operator=(const TemplateManager&) = delete;

  // Rereads "Templates.ini" into every picker and tells the pages
  // (topic "templates").
  void LoadTemplateLists();
  const TemplateLists& lists() const { return lists_; }
  const TemplateRegistry& registry() const { return registry_; }

  TemplateActionResult SetTemplate(const std::string& description);
  TemplateActionResult SetQuickTemplate(const std::string& description);
  bool quick_template_enabled() const { return quick_enabled_; }
  // Start-up, once the settings are read: "Show Quick Template" is enabled
  // when the stored quick template's file exists. (At construction the
  // settings may not be loaded yet.)
  void EnableQuickTemplateButton();

  // The files the Load dialog offers: ".htm" and ".html" (and ".bt" while
  // "BluffEnabled" is on) under the templates folder, relative with "/".
  std::vector<std::string> TemplateFiles() const;
  // The dialog's OK for one of those files. Refused for a file outside the
  // templates folder, one of another kind, or one that is gone.
  TemplateActionResult Load(const std::string& relative_path, LoadedTemplate& loaded) const;

  // type: "messages", "votes", "photos" or "chat" (the four radio buttons).
  TemplateActionResult Add(const std::string& file, const std::string& description, const std::string& type);
  // The page has asked kConfirmRemove first.
  TemplateActionResult Remove(const std::string& description);

  TemplateActionResult ShowMessages();
  // Refused while the button is disabled (no quick template).
  TemplateActionResult ShowQuickTemplate();

 private:
  // Renders the current template; its outcome is the action's answer.
  TemplateActionResult Render();
  bool TemplateExists(const std::string& file) const;
  bool Offered(const std::string& relative_path) const;

  ConsoleContext& ctx_;
  OutputDriver& output_;
  TemplateRegistry registry_;
  TemplateLists lists_;
  bool quick_enabled_ = false;
};

}  // namespace zeb
