// What the intake did with one SMS the poller read (Intake::ProcessMessage),
// as the poller needs to know it: whether the modem's copy may go, and the
// screen message the SMS became, for the GSM log's timings.
//
// A plain value; any thread.
#pragma once

#include <cstdint>
#include <optional>

namespace zeb {

struct ProcessedSms {
  // False: nothing of it was kept (its transaction failed, the disk is
  // full); the modem's copy stays to be read again.
  bool kept = true;
  // Its new row in Messages; none for a vote, a command, a repeat, or an
  // SMS not kept.
  std::optional<std::int64_t> message_id;
};

}  // namespace zeb
