// The moderation and display-queue subsystem as the composition root builds
// it: the request lists, the display rotation, RefreshCounts, the
// moderation queue, the operator's messages and the quick messages, wired
// to each other. Install() makes it the console's CountsRefresher and
// RotationControl and tells pages when the message history grows.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include "console/core/console_context.h"
#include "console/core/lifecycle_hooks.h"
#include "console/intake/dispatch_table.h"
#include "console/moderation/display_rotation.h"
#include "console/moderation/moderation_queue.h"
#include "console/moderation/operator_messages.h"
#include "console/moderation/queue_counts.h"
#include "console/moderation/quick_messages.h"
#include "console/moderation/request_lists.h"

namespace zeb {

class Moderation {
 public:
  explicit Moderation(ConsoleContext& ctx);
  Moderation(const Moderation&) = delete;
  Moderation& operator=(const Moderation&) = delete;
  ~Moderation();

  // Sets ctx.with.counts and ctx.with.rotation, hooks the message history
  // and loads the quick messages.
  void Install();
  // Gives the intake's Birthday, Request and Private kinds to the lists.
  void RegisterDispatch(DispatchTable& table);
  // Start-up and close: take the interval and N once the settings are
  // loaded, load the quick messages, start the output timer when the
  // templates are there, stop both timers at close.
  void HookLifecycle(LifecycleHooks& hooks);

  ConsoleContext& ctx;
  RequestLists requests;
  DisplayRotation rotation;
  QueueCounts counts;
  ModerationQueue queue;
  OperatorMessages operator_messages;
  QuickMessages quick_messages;
};

}  // namespace zeb
