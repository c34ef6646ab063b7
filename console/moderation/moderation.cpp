/*
 * Builds the moderation parts on one shared context and ties them to the console. Install
 * publishes the counts and the rotation through ctx.with, HookLifecycle attaches loading, starting
 * and stopping to lifecycle steps, and the destructor withdraws the published pointers.
 */
#include "console/moderation/moderation.h"

#include "common/files/file_io.h"
#include "console/moderation/request_dispatch.h"

namespace zeb {

// Members are built in the order the class declares them, so requests must stay declared before
// counts and operator_messages, which are handed it here.
Moderation::Moderation(ConsoleContext& context)
    : ctx(context),
      requests(context),
      rotation(context),
      counts(context, requests),
      queue(context),
      operator_messages(context, requests),
      quick_messages(context) {}

Moderation::~Moderation() {
  // Cleared only while it still points at this object's member, so a pointer someone else has set
  // since is left alone.
  if (ctx.with.counts == &counts) ctx.with.counts = nullptr;
  if (ctx.with.rotation == &rotation) ctx.with.rotation = nullptr;
}

void Moderation::Install() {
  ctx.with.counts = &counts;
  ctx.with.rotation = &rotation;
  ctx.logs.set_history_listener([this](const std::vector<std::string>&) { ctx.notifier.Changed("history"); });
  // A file in the way must not end the program: start-up reads it again
  // (LoadQuickMessages) and tells the operator.
  try {
    quick_messages.Load();
  } catch (const FileError&) {
  }
}

void Moderation::RegisterDispatch(DispatchTable& table) { RegisterRequestListDispatch(table, ctx, requests); }

void Moderation::HookLifecycle(LifecycleHooks& hooks) {
  hooks.On(LifecycleStep::kSettingsLoaded, "DisplayRotation", [this] { rotation.TakeSettings(); });
  hooks.On(LifecycleStep::kFillPanels, "LoadQuickMessages", [this] { quick_messages.Load(); });
  hooks.On(LifecycleStep::kStartOutput, "OuputTimer", [this] { rotation.Start(); });
  hooks.On(LifecycleStep::kTemplatesMissing, "MsgInterval", [this] { rotation.Stop(); });
  hooks.On(LifecycleStep::kStopTimers, "MsgInterval", [this] { rotation.Stop(); });
}

}  // namespace zeb
