#include "console/output/output.h"

#include "common/files/file_io.h"
#include "console/moderation/display_rotation.h"

namespace zeb {

Output::Output(ConsoleContext& context)
    : ctx(context),
      driver(context),
      bluff(context),
      templates(context, driver),
      quick_images(context, driver),
      screen_settings(context.home.conf()),
      screens(
          context.loop, context.notifier, screen_settings,
          [this](const std::string& url) { return driver.DescribePage(url); },
          [this](const std::string& url) { return driver.IsCurrentPage(url); }) {
  driver.set_bluff(&bluff);
  driver.set_show_lead([this](Millis ceiling) { return screens.ShowLead(ceiling); });
}

Output::~Output() {
  // Clears the pointer only if it is still this driver, so an output installed by someone else
  // stays.
  if (ctx.with.output == &driver) ctx.with.output = nullptr;
}

void Output::Install() { ctx.with.output = &driver; }

void Output::WatchOutputTicks(DisplayRotation& rotation) {
  rotation.AddOutputTickListener([this] { driver.ShowHtmlPanel(); });
  rotation.AddTimedScreenListener([this] { driver.ShowHtmlPanel(); });
}

void Output::HookLifecycle(LifecycleHooks& hooks) {
  hooks.On(LifecycleStep::kLoadQuickImages, "LoadQuickImageButtons", [this] { quick_images.LoadQuickImageButtons(); });
  // Repeats the copy the driver took in its constructor, which ran before this step.
  hooks.On(LifecycleStep::kSettingsLoaded, "CurrentTemplate",
           [this] { driver.SetCurrentTemplate(ctx.settings.style.MessageTemplate); });
  hooks.On(LifecycleStep::kSettingsLoaded, "LoadScreenSettings", [this] { LoadScreenSettings(); });
  hooks.On(LifecycleStep::kLoadHtmlTags, "LoadHTMLTags", [this] { driver.ReloadHtmlTags(); });
  hooks.On(LifecycleStep::kFillPanels, "LoadTemplateLists", [this] { templates.LoadTemplateLists(); });
  hooks.On(LifecycleStep::kFillPanels, "QuickTemplateButton", [this] { templates.EnableQuickTemplateButton(); });
  hooks.On(LifecycleStep::kShowOutput, "BluffTitlerStart", [this] {
    // The result can be dropped because Start shows its own failure message; the rest of start-up
    // goes on.
    if (ctx.settings.setup.BluffEnabled) bluff.Start(ctx.settings.setup.BluffTitlerPath);
  });
  hooks.On(LifecycleStep::kCloseOutput, "BluffTitlerClose", [this] { bluff.Close(); });
}

void Output::LoadScreenSettings() {
  try {
    screen_settings.Load();
  } catch (const FileError& error) {
    ctx.LogError(std::string("LoadScreenSettings - ") + error.what());
    ctx.ui.ShowMessage(error.what(), "error");
  }
  // Also runs after a failed load, with whatever value screen_settings then holds.
  driver.SetFitTemplate(screen_settings.fit_template());
}

}  // namespace zeb
