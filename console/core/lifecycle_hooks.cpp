#include "console/core/lifecycle_hooks.h"

#include "common/files/file_io.h"
#include "console/core/console_context.h"

namespace zeb {

void LifecycleHooks::On(LifecycleStep step, std::string name, Hook hook) {
  hooks_[Index(step)].push_back({std::move(name), std::move(hook)});
}

void LifecycleHooks::Run(LifecycleStep step, ConsoleContext& ctx) const {
  for (const auto& named : hooks_[Index(step)]) {
    ctx.Guarded(named.name + " - ", [&] {
      try {
        named.hook();
      } catch (const FileError& e) {
        // A list or settings file in the way (a folder in its place, no
        // right to read it): the subsystem goes on with what it has, and the
        // operator hears why.
        ctx.ui.ShowMessage(e.what(), "warning");
        throw;
      }
    });
  }
}

}  // namespace zeb
