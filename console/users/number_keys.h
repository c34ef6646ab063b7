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

  struct Decoded {
    std::int64_t count = 0;    // keys given their text (or dropped with their gone guest)
    std::int64_t last_id = 0;  // the highest ID among them; after_id when none
  };
  // Gives up to limit waiting keys after after_id their text, in ID order
  // and one transaction. Throws DatabaseError.
  Decoded DecodeBatch(std::int64_t after_id, std::int64_t limit);

  // A first build of every key is many times quicker with the order index
  // made once at its end than kept through a million random updates.
  void DropOrderIndex();
  // Makes the order index when it is missing (also after a build that
  // ended half-way).
  void EnsureOrderIndex();

 private:
  Database& db_;
};

}  // namespace zeb
