/*
 * Decides before a grid read whether waiting keys are decoded on the spot or by a build spread
 * over loop turns. KeysReady starts the build, BuildBatch posts itself again until a batch comes
 * back short or fails, and build_ carries the position and the counts from one turn to the next.
 */
#include "console/users/user_database.h"

namespace zeb {

bool UserDatabase::KeysReady() {
  if (build_.running) return false;
  const std::int64_t waiting = keys.Pending();
  if (waiting > kDecodeAtOnce) {
    build_ = KeyBuild{.running = true, .to_do = waiting};
    keys.DropOrderIndex();
    ctx.notifier.Changed("userkeys", {{"done", 0}, {"to_do", waiting}, {"running", true}});
    ctx.loop.post([this] { BuildBatch(); });
    return false;
  }
  if (waiting > 0) keys.DecodeBatch(0, waiting);
  if (!index_checked_) {
    keys.EnsureOrderIndex();
    index_checked_ = true;
  }
  return true;
}

void UserDatabase::BuildBatch() {
  NumberKeys::Decoded decoded;
  bool ok = ctx.Guarded("Build Number Database - ", [&] {
    decoded = keys.DecodeBatch(build_.after_id, kBuildBatch);
    build_.done += decoded.count;
    build_.after_id = decoded.last_id;
    if (decoded.count < kBuildBatch) keys.EnsureOrderIndex();
  });
  // A failing batch ends the build; the next read starts it again.
  build_.running = ok && decoded.count == kBuildBatch;
  // After a failed batch this stays false, so the next KeysReady that gets as far as the index
  // makes it again.
  index_checked_ = ok && !build_.running;
  ctx.notifier.Changed("userkeys", {{"done", build_.done}, {"to_do", build_.to_do}, {"running", build_.running}});
  if (build_.running) ctx.loop.post([this] { BuildBatch(); });
}

}  // namespace zeb
