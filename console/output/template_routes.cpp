/*
 * Connects the HTTP routes for templates to the TemplateManager owned by Output. Handlers take
 * text fields from the request, call one manager method and turn its TemplateActionResult into a
 * response through Answer. The exceptions are the two reading routes, which build JSON from the
 * manager's state, and load, which returns the file it found.
 */
#include "console/output/output_routes.h"

#include "console/output/output.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"

namespace zeb {
namespace {

using nlohmann::json;

// A refusal is the console's own message box text.
Response Answer(const TemplateActionResult& result) {
  return result.ok ? OkResponse() : Response::error(422, result.message);
}

// The picker entry that resolves to a remembered template file, so the tab
// opens on what is set; empty when no registration names that file.
std::string DescriptionOf(const TemplateManager& t, const std::vector<std::string>& picker, const std::string& file) {
  // Without this check, an unset template would match a registration whose file is empty.
  if (file.empty()) return {};
  // The comparison is exact, including slashes and case. If two descriptions name the same file,
  // the one earlier in the sorted picker is returned, which need not be the one the operator
  // chose.
  for (const std::string& description : picker)
    if (t.registry().Resolve(description) == file) return description;
  return {};
}

json TemplatesJson(const Output& output) {
  const StyleSettings& style = output.ctx.settings.style;
  const TemplateManager& t = output.templates;
  // The lists are those the manager already holds; this request does not reload them. Each
  // description is looked up only in the picker that offers it, so a file registered just under
  // votes gives an empty message_template_description.
  return {{"lists", t.lists().ToJson()},
          {"message_template", style.MessageTemplate},
          {"quick_template", style.QuickTemplate},
          {"message_template_description", DescriptionOf(t, t.lists().MessageTemplateCombi, style.MessageTemplate)},
          {"quick_template_description", DescriptionOf(t, t.lists().QucickTemplateCombo, style.QuickTemplate)},
          {"quick_template_enabled", output.templates.quick_template_enabled()},
          {"bluff_enabled", output.ctx.settings.setup.BluffEnabled}};
}

}  // namespace

// The handlers keep references to output and its manager, so output must outlive the router's use
// of them.
void RegisterTemplateRoutes(Router& router, Output& output) {
  TemplateManager& t = output.templates;
  // Given to the routes of the Template Manager tab. The picker lists and the two show routes are
  // registered without it.
  const RouteRules system = guarded_by("system");

  // Every panel's template pickers.
  router.add(Method::Get, "/api/templates", [&output](const Request&) { return Response::json(TemplatesJson(output)); });

  // The "Template Manager" tab of the System Setup panel.
  router.add(
      Method::Get, "/api/templates/files", [&t](const Request&) { return Response::json({{"files", t.TemplateFiles()}}); },
      system);
  // Load only finds the file and suggests a description; registering it takes a later call to add
  // with these two values. loaded is read only after a successful result.
  router.add(
      Method::Post, "/api/templates/load",
      [&t](const Request& request) {
        LoadedTemplate loaded;
        const TemplateActionResult result = t.Load(Text(request, "path"), loaded);
        if (!result.ok) return Answer(result);
        return Response::json({{"file", loaded.file}, {"description", loaded.description}});
      },
      system);
  router.add(
      Method::Post, "/api/templates/set",
      [&t](const Request& request) { return Answer(t.SetTemplate(Text(request, "description"))); }, system);
  router.add(
      Method::Post, "/api/templates/set-quick",
      [&t](const Request& request) { return Answer(t.SetQuickTemplate(Text(request, "description"))); }, system);
  router.add(
      Method::Post, "/api/templates/add",
      [&t](const Request& request) {
        return Answer(t.Add(Text(request, "file"), Text(request, "description"), Text(request, "type")));
      },
      system);
  router.add(
      Method::Post, "/api/templates/remove",
      [&t](const Request& request) { return Answer(t.Remove(Text(request, "description"))); }, system);

  // Toolbar and File menu.
  router.add(Method::Post, "/api/output/show-messages", [&t](const Request&) { return Answer(t.ShowMessages()); });
  router.add(Method::Post, "/api/output/show-quick-template", [&t](const Request&) {
    // The manager refuses this case itself, but through Answer that would be a 422. Testing first
    // gives 409, which separates a button that is not enabled from a template that failed to show.
    if (!t.quick_template_enabled()) return Response::error(409, std::string(template_texts::kNoQuickTemplate));
    return Answer(t.ShowQuickTemplate());
  });
}

}  // namespace zeb
