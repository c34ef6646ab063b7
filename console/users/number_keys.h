// The shown (decoded) number kept beside every guest in NumberKeys, which
// the grid sorts and searches on: stored numbers are encoded, so their own
// order is not the order of the numbers. The schema's triggers add a key
// without its text (Shown NULL) whenever any program adds or renumbers a
// guest; this class decodes those.
//
// REQUIRES: loop thread; db outlives it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/db/database.h"

namespace zeb {

// "+" and the decoded number; empty for an empty stored form; a stored form
// that does not decode is shown as it stands.
std::string ShownNumber(std::string_view stored);

class NumberKeys {
 public:
  explicit NumberKeys(Database& db) : db_(db) {}

  // How many keys still wait for their text.
  std::int64_t Pending();
  // Gives up to limit waiting keys their text, in one transaction; returns
  // how many it did. Throws DatabaseError.
  std::int64_t DecodeBatch(std::int64_t limit);

 private:
  Database& db_;
};

}  // namespace zeb
