// The intake's "DoVote" kind goes to the voting subsystem. Here, in the
// composition root, because the voting folder knows nothing of the intake.
//
// REQUIRES: loop thread; voting outlives the table's use.
#pragma once

#include "console/intake/dispatch_table.h"
#include "console/voting/voting.h"

namespace zeb {

inline void RegisterVoteDispatch(DispatchTable& table, Voting& voting) {
  // A text that is no vote, or a second vote for the same letter, changes
  // nothing and goes to the dropped-SMS log, as the modem no longer has it.
  table.Set(MessageKind::kDoVote, [&voting](const IncomingMessage& message) {
    switch (voting.DoVote(message.stored_number, message.text)) {
      case Voting::VoteOutcome::kRecorded:
        return Dispatched::kTaken;
      case Voting::VoteOutcome::kFailed:
        return Dispatched::kFailed;
      case Voting::VoteOutcome::kRepeat:
      case Voting::VoteOutcome::kNotAVote:
        break;
    }
    return Dispatched::kDeclined;
  });
}

}  // namespace zeb
