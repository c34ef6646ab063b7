/*
 * Builds the statement texts that name a message state, taking each spelling from StoredState. The
 * strings are filled during static initialisation, in the order they stand, so initialisers in
 * other files must not rely on them.
 */
#include "common/db/queries.h"

#include <stdexcept>

#include <fmt/format.h>

#include "common/db/message_state.h"

namespace zeb::queries {
namespace {

// Adds quotes but escapes nothing, which works while no stored text contains an apostrophe.
std::string State(MessageState state) { return "'" + std::string(StoredState(state)) + "'"; }

}  // namespace

const std::string AuthQuery = "SELECT * FROM Messages WHERE State = " + State(MessageState::kAuth) + " ORDER BY id ASC";
const std::string MsgStackQuery =
    "SELECT * FROM Messages WHERE State = " + State(MessageState::kStack) + " ORDER BY id ASC";
const std::string CloseReturnStackToAuth =
    "UPDATE Messages SET State = " + State(MessageState::kAuth) + " WHERE State = " + State(MessageState::kStack);
const std::string CloseClearScreenList = "DELETE FROM Messages WHERE State = " + State(MessageState::kAuthorised);
// Holds views into the two strings above, so it has to be defined after them.
const std::array<std::string_view, 3> ClosingStatements = {CloseReturnStackToAuth, CloseClearScreenList,
                                                           CloseLeaveChat};

std::string DisplayMsgQuery(int n) {
  // SQLite takes a negative LIMIT as no limit, so -1 would return the whole screen list.
  if (n < 1) throw std::invalid_argument(fmt::format("display count must be at least 1, not {}", n));
  return fmt::format(
      "SELECT * FROM Messages WHERE State = {} ORDER BY TimeStamp DESC, id DESC LIMIT {}",
      State(MessageState::kAuthorised), n);
}

std::string DisplayMsgGridQuery(int n) { return DisplayMsgQuery(n); }

}  // namespace zeb::queries
