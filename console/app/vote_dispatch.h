// The intake's "DoVote" kind goes to the voting subsystem. Here, in the
// composition root, because the voting folder knows nothing of the intake.
//
// REQUIRES: loop thread; voting outlives the table's use.
#pragma once

#include "console/intake/dispatch_table.h"
#include "console/voting/voting.h"

namespace zeb {

inline void RegisterVoteDispatch(DispatchTable& table, Voting& voting) {
  table.Set(MessageKind::kDoVote, [&voting](const IncomingMessage& message) {
    voting.DoVote(message.stored_number, message.text);
    return false;
  });
}

}  // namespace zeb
