// The durable send queue, table OutgoingSms: every SMS the console sends is a
// row from the moment it is queued until the modem took it or the operator
// removed it, so neither a crash nor a failed send loses one. A row queued
// while an incoming SMS is handled commits (or rolls back) with that SMS's
// other effects, since it is written on the same connection inside the
// intake's transaction.
//
// A row's life: "waiting" (due at NextTry, or at once) → "sending" (handed to
// the sender; the try is counted first) → "sent", or back to "waiting" with
// the next try after a back-off of 10 s, 30 s, 2 min, then every 5 min; an
// hour after its first failure it is "given up" and waits for the operator.
// A row left "sending" by a crash may have reached the modem: it is tried
// again (the one window in which an SMS can go twice, since a GSM modem does
// not tell whether a submit cut off by a lost link was taken).
//
// Rows go out in the order queued; one waiting for its back-off does not
// hold the rows behind it, and goes before them once it is due.
//
// REQUIRES: loop thread (it uses the console's one connection).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/loop/event_loop.h"
#include "console/gsm/sms_grid.h"

namespace zeb {

// The wait before the try after `failures` failed ones (1 = the first).
Millis RetryDelay(int failures);

class OutgoingQueue {
 public:
  static constexpr std::chrono::minutes kGiveUpAfter{60};

  explicit OutgoingQueue(Database& db) : db_(db) {}

  // Adds a row; returns its id.
  std::uint64_t Add(const std::string& number, const std::string& text, WallTime now);

  // The first row due at `now`, in the order queued.
  std::optional<SmsRow> NextDue(WallTime now);
  // When the next waiting row that is not due yet falls due.
  std::optional<WallTime> NextRetry();
  // Counts the try and marks the row as handed to the sender. False when
  // the row is gone (removed meanwhile).
  bool MarkSending(std::uint64_t id);
  void MarkSent(std::uint64_t id, WallTime now);
  // The send failed: the row waits for its next try or is given up.
  // Returns true when it was given up.
  bool MarkFailed(std::uint64_t id, const std::string& error, WallTime now);

  // Rows a crash left "sending", now waiting again; each may have gone.
  std::vector<SmsRow> RecoverInterrupted();

  // Operator: try the row again at once (a new hour of tries); false when
  // it is not there or already sent.
  bool Retry(std::uint64_t id);
  // Operator: the row leaves the queue unsent; false when it is not there
  // or already sent.
  bool Remove(std::uint64_t id);

  // Rows still to be tried that have never failed, oldest first.
  SmsGrid Waiting();
  // Rows that failed at least once and are not sent (retrying or given up).
  SmsGrid NotSent();
  // Rows not yet sent and not given up.
  int PendingCount();

  // A sent row is kept this long (nothing reads it once sent), then pruned.
  static constexpr std::chrono::hours kKeepSent{24};
  // Forgets the rows sent more than kKeepSent before now.
  void PruneSent(WallTime now);

 private:
  Database& db_;
};

}  // namespace zeb
