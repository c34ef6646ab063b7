/*
 * Carries out the operator's template actions: choosing the message or quick template, browsing
 * and registering template files, and showing a page. A chosen description is resolved to a file
 * by the registry, checked, stored in the settings and, for the message template, rendered at
 * once. The output driver holds one current template, which a render uses, so it is set before
 * each render here. Refusals come back as results with a text for the operator, and pages are told
 * of changes under the topic "templates".
 */
#include "console/output/template_manager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

#include "common/files/file_io.h"
#include "common/settings/setting_keys.h"
#include "common/settings/settings.h"

namespace zeb {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kMostTemplateFiles = 5000;

std::string LowerExtension(const fs::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

TemplateManager::TemplateManager(ConsoleContext& ctx, OutputDriver& output)
    : ctx_(ctx), output_(output), registry_(ctx.home.templates_ini()) {
  // A file in the way must not end the program: start-up reads it again
  // (LoadTemplateLists) and tells the operator.
  try {
    lists_ = registry_.LoadTemplateLists();
  } catch (const FileError&) {
  }
  quick_enabled_ = TemplateExists(ctx_.settings.style.QuickTemplate);
}

// A name that resolves to no path, or a file whose state cannot be read, counts as missing; the
// error_code form keeps the file check from throwing.
bool TemplateManager::TemplateExists(const std::string& file) const {
  const auto path = ctx_.home.resolve_template(file);
  std::error_code error;
  return path && fs::is_regular_file(*path, error);
}

void TemplateManager::LoadTemplateLists() {
  // If reading throws, the lists in memory stay as they were and no page is notified.
  lists_ = registry_.LoadTemplateLists();
  ctx_.notifier.Changed("templates");
}

TemplateActionResult TemplateManager::SetTemplate(const std::string& description) {
  if (description.empty()) return TemplateActionResult::Refused(template_texts::kNothingSelected);
  const std::string file = registry_.Resolve(description);
  if (!TemplateExists(file)) {
    // The stored key keeps its value until shutdown writes the memory back.
    ctx_.settings.style.MessageTemplate.clear();
    return TemplateActionResult::Refused(template_texts::kMessageTemplateNotFound);
  }
  // Refused before anything changes: the screen keeps the page it shows.
  if (IsBluffTemplate(file) && !output_.ShowPlayerRunning()) return TemplateActionResult::Refused(kNoShowPlayer);
  // Stored first, then set in memory, then given to the driver: the render below needs the new
  // current template.
  WriteSetting(ctx_.zebconf, setting::MessageTemplate, file);
  ctx_.settings.style.MessageTemplate = file;
  output_.SetCurrentTemplate(file);
  output_.ApplyVideoTemplate(file);
  const TemplateActionResult rendered = Render();
  // Sent even when the render was refused, because the chosen template has changed by then.
  ctx_.notifier.Changed("templates");
  return rendered;
}

TemplateActionResult TemplateManager::Render() {
  const RenderResult& render = output_.RenderForRequest();
  return render.ok ? TemplateActionResult{} : TemplateActionResult::Refused(render.reason);
}

void TemplateManager::EnableQuickTemplateButton() {
  quick_enabled_ = TemplateExists(ctx_.settings.style.QuickTemplate);
  ctx_.notifier.Changed("templates");
}

// Stores the choice and enables the button without rendering; ShowQuickTemplate does that later.
TemplateActionResult TemplateManager::SetQuickTemplate(const std::string& description) {
  if (description.empty()) return TemplateActionResult::Refused(template_texts::kNothingSelected);
  const std::string file = registry_.Resolve(description);
  if (!TemplateExists(file)) {
    ctx_.settings.style.QuickTemplate.clear();
    quick_enabled_ = false;
    ctx_.notifier.Changed("templates");
    return TemplateActionResult::Refused(template_texts::kQuickTemplateNotFound);
  }
  if (IsBluffTemplate(file) && !output_.ShowPlayerRunning()) return TemplateActionResult::Refused(kNoShowPlayer);
  WriteSetting(ctx_.zebconf, setting::QuickTemplate, file);
  ctx_.settings.style.QuickTemplate = file;
  quick_enabled_ = true;
  ctx_.notifier.Changed("templates");
  return {};
}

// Judges the name alone, in any letter case: "Wall.HTM" is offered, "Wall.bt" only while
// BluffEnabled is set.
bool TemplateManager::Offered(const std::string& relative_path) const {
  const std::string extension = LowerExtension(relative_path);
  return extension == ".htm" || extension == ".html" || (extension == ".bt" && ctx_.settings.setup.BluffEnabled);
}

std::vector<std::string> TemplateManager::TemplateFiles() const {
  std::vector<std::string> files;
  std::error_code error;
  const fs::path root = ctx_.home.templates();
  // A missing templates folder sets the error at once and gives an empty list. An error on a
  // single entry only skips it, as the next successful increment clears the error; a failed
  // increment ends the walk and keeps what was found.
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string relative = fs::relative(it->path(), root, error).generic_string();
    if (!error && Offered(relative)) files.push_back(relative);
    if (files.size() >= kMostTemplateFiles) break;
  }
  std::sort(files.begin(), files.end());
  return files;
}

TemplateActionResult TemplateManager::Load(const std::string& relative_path, LoadedTemplate& loaded) const {
  const auto path = ctx_.home.resolve_template(relative_path);
  std::error_code error;
  if (!path || !Offered(relative_path) || !fs::is_regular_file(*path, error))
    return TemplateActionResult::Refused("Choose a template file inside the templates folder");
  const fs::path relative = fs::relative(*path, ctx_.home.templates(), error);
  loaded.file = StoredTemplateName(relative);
  const std::string name = path->filename().string();
  // Suggests the name up to its first dot: "party.v2.htm" gives "party".
  loaded.description = name.substr(0, name.find('.'));
  return {};
}

TemplateActionResult TemplateManager::Add(const std::string& file, const std::string& description,
                                          const std::string& type) {
  if (file.empty()) return TemplateActionResult::Refused(template_texts::kSelectTemplate);
  if (description.empty()) return TemplateActionResult::Refused(template_texts::kGiveDescription);
  if (type != "messages" && type != "votes" && type != "photos" && type != "chat")
    return TemplateActionResult::Refused(template_texts::kSelectType);
  try {
    registry_.Register(description, file, type);
  } catch (const std::invalid_argument&) {
    return TemplateActionResult::Refused("A description or file cannot hold a line break or \"]\"");
  }
  // Reads the lists back from the registry instead of editing them here, so memory matches what
  // was stored, and notifies the pages.
  LoadTemplateLists();
  return {};
}

TemplateActionResult TemplateManager::Remove(const std::string& description) {
  if (description.empty()) return TemplateActionResult::Refused(template_texts::kNothingToRemove);
  registry_.Remove(description);
  LoadTemplateLists();
  return {};
}

TemplateActionResult TemplateManager::ShowMessages() {
  ctx_.CommitPendingEdits();
  output_.SetCurrentTemplate(ctx_.settings.style.MessageTemplate);
  return Render();
}

TemplateActionResult TemplateManager::ShowQuickTemplate() {
  if (!quick_enabled_) return TemplateActionResult::Refused(template_texts::kNoQuickTemplate);
  ctx_.CommitPendingEdits();
  output_.SetCurrentTemplate(ctx_.settings.style.QuickTemplate);
  // The quick template is current for this one render. The result is kept while the message
  // template is put back, which happens after a refusal too, so later renders use the message
  // template again. The stored settings are not touched.
  const TemplateActionResult rendered = Render();
  output_.SetCurrentTemplate(ctx_.settings.style.MessageTemplate);
  return rendered;
}

}  // namespace zeb
