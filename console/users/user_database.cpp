#include "console/users/user_database.h"

namespace zeb {

bool UserDatabase::KeysReady() {
  if (build_.running) return false;
  const std::int64_t waiting = keys.Pending();
  if (waiting == 0) return true;
  if (waiting <= kDecodeAtOnce) {
    keys.DecodeBatch(waiting);
    return true;
  }
  build_ = KeyBuild{.running = true, .to_do = waiting};
  ctx.notifier.Changed("userkeys", {{"done", 0}, {"to_do", waiting}, {"running", true}});
  ctx.loop.post([this] { BuildBatch(); });
  return false;
}

void UserDatabase::BuildBatch() {
  std::int64_t decoded = 0;
  const bool ok = ctx.Guarded("Build Number Database - ", [&] { decoded = keys.DecodeBatch(kBuildBatch); });
  build_.done += decoded;
  // A failing batch ends the build; the next read starts it again.
  build_.running = ok && decoded == kBuildBatch;
  ctx.notifier.Changed("userkeys", {{"done", build_.done}, {"to_do", build_.to_do}, {"running", build_.running}});
  if (build_.running) ctx.loop.post([this] { BuildBatch(); });
}

}  // namespace zeb
