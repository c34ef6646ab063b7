#include "console/core/lifecycle_hooks.h"

#include "console/core/console_context.h"

namespace zeb {

void LifecycleHooks::On(LifecycleStep step, std::string name, Hook hook) {
  hooks_[Index(step)].push_back({std::move(name), std::move(hook)});
}

void LifecycleHooks::Run(LifecycleStep step, ConsoleContext& ctx) const {
  for (const auto& named : hooks_[Index(step)]) ctx.Guarded(named.name + " - ", named.hook);
}

}  // namespace zeb
