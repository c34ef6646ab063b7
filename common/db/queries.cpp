/*
 * Builds the statement for the newest displayed messages, whose row limit varies.
 */
#include "common/db/queries.h"

#include <stdexcept>

#include <fmt/format.h>

namespace zeb::queries {

std::string DisplayMsgQuery(int n) {
  // SQLite reads a negative LIMIT as no limit, so it must not get through.
  if (n < 1) throw std::invalid_argument(fmt::format("display count must be at least 1, not {}", n));
  return fmt::format(
      "SELECT * FROM Messages WHERE State = 'Authorised' ORDER BY TimeStamp DESC, id DESC LIMIT {}",
      n);
}

std::string DisplayMsgGridQuery(int n) { return DisplayMsgQuery(n); }

}  // namespace zeb::queries
