// The user database administration subsystem as the composition root builds
// it: the grid's reads and edits (UserGrid), the shown numbers they sort on
// (NumberKeys), "Number Import" and "Export User Database".
//
// Before the grid reads, waiting number keys are decoded: a few at once, a
// first build of many (every guest, once, after the schema gained the keys)
// in batches through the loop, while the panel shows "Building Number
// Database".
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <cstdint>

#include "console/core/console_context.h"
#include "console/users/number_import.h"
#include "console/users/number_keys.h"
#include "console/users/user_export.h"
#include "console/users/user_grid.h"

namespace zeb {

struct KeyBuild {
  bool running = false;
  std::int64_t done = 0;
  std::int64_t to_do = 0;
  std::int64_t after_id = 0;  // where the next batch goes on
};

class UserDatabase {
 public:
  // Waiting keys up to this many are decoded within the read that finds them.
  static constexpr std::int64_t kDecodeAtOnce = 5000;
  static constexpr std::int64_t kBuildBatch = 10000;

  explicit UserDatabase(ConsoleContext& ctx) : ctx(ctx), keys(ctx.db), grid(ctx), import(ctx), exporter(ctx) {}
  UserDatabase(const UserDatabase&) = delete;
  UserDatabase& operator=(const UserDatabase&) = delete;

  // Makes the keys current for a read; false while a first build runs (the
  // grid cannot be read in order yet). Throws DatabaseError.
  bool KeysReady();
  const KeyBuild& key_build() const { return build_; }

  ConsoleContext& ctx;
  NumberKeys keys;
  UserGrid grid;
  NumberImport import;
  UserExport exporter;

 private:
  void BuildBatch();

  KeyBuild build_;
  bool index_checked_ = false;
};

}  // namespace zeb
