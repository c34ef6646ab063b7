#include "console/core/load_settings.h"

#include <filesystem>
#include <string>

#include "common/files/file_io.h"
#include "common/settings/settings.h"
#include "console/core/console_context.h"
#include "console/core/lifecycle_hooks.h"
#include "console/core/startup_progress.h"

namespace zeb {

bool LoadSettings(ConsoleContext& ctx, StartupProgress& progress, const LifecycleHooks& hooks) {
  // 1-3: the one-row tables.
  ctx.options = LoadSetupOptions(ctx.db);
  progress.Report(55, "Loading Settings.............");
  progress.Report(56, "Loading Settings.............");

  bool found = ctx.zebconf.exists();
  try {
    // 4-11: the whole file is read at once; the splash shows the groups.
    ctx.settings = LoadZebConf(ctx.zebconf);
  } catch (const FileError& e) {
    // A folder or an unreadable file in its place: the night can still go on.
    ctx.LogError(std::string("LoadSettings - ") + e.what());
    ctx.ui.ShowMessage(e.what() + std::string(kDefaultSettingsWarning), "warning");
    ctx.settings = DefaultZebConf(ctx.zebconf);
    ctx.settings.file_unreadable = true;
    found = true;  // the defaults of an existing file, not the empty starting values
  }
  if (found) {
    progress.Report(57, "DLL Settings Loaded .............");
    progress.Report(58, "Com Port Settings Loaded.............");
    progress.Report(59, "Program Options Loaded.............");
    progress.Report(60, "Monitor Settings Loaded.............");
    progress.Report(61, "Keyword and Messages Settings Loaded.............");
    progress.Report(62, "Template and Icons Settings Loaded.............");
    progress.Report(63, "Video Settings Loaded .............");
    if (!std::filesystem::is_directory(ctx.home.templates())) ctx.templates_missing = true;
    progress.Report(64, "Votes Settings Loaded.............");
  }
  hooks.Run(LifecycleStep::kSettingsLoaded, ctx);
  if (found) progress.Report(65, "Configuration file set.............");

  hooks.Run(LifecycleStep::kLoadRiraZezaTags, ctx);
  progress.Report(66, "riraZEZA List Loaded.............");
  hooks.Run(LifecycleStep::kLoadHtmlTags, ctx);
  progress.Report(67, "HTML Tags Loaded.............");
  return found;
}

}  // namespace zeb
