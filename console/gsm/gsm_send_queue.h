// The send side of the GSM link: SendSMSTimer, SendNextSMS and the sender
// TSendSMS (send_sms.h), over the durable queue, the table OutgoingSms
// (outgoing_queue.h). SMS go out in the order queued, one sender at a time,
// each on the held connection when there is one; a failed one is tried
// again with back-off. Each SMS handed to a sender is marked sent or failed
// in the queue. After each send a read that is due (always, on a modem
// without new-message notices) goes before the next send
// (ModemLoop::ModemFreed), so a burst of replies never holds intake back. A
// send past its deadline is shown, not abandoned: whether its SMS went is
// not known until it ends.
//
// REQUIRES: loop thread for everything here; the sender reaches the loop
// only through its hand-over steps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/loop/hand_over_worker.h"
#include "common/loop/timer.h"
#include "console/core/console_context.h"
#include "console/gsm/held_connection.h"
#include "console/gsm/modem_loop.h"
#include "console/gsm/outgoing_queue.h"
#include "console/gsm/sms_grid.h"

namespace zeb {

class GsmSendQueue {
 public:
  // SMS a stop cut off during their send go again, logged.
  GsmSendQueue(ConsoleContext& ctx, ModemLoop& loop, HeldConnection& held);
  GsmSendQueue(const GsmSendQueue&) = delete;
  GsmSendQueue& operator=(const GsmSendQueue&) = delete;

  // Prize draws (voting): the sent step (the draw's winner is emptied) and
  // the end of every send (the draws' "Send SMS" buttons enabled again).
  void set_draw_hooks(std::function<void()> on_sms_sent, std::function<void()> on_send_finished);

  // Writes the SMS into the durable queue (inside the caller's transaction,
  // when one is open). Throws DatabaseError when it cannot be written.
  void QueueSMS(const std::string& recipient, const std::string& text);
  Timer& SendSMSTimer() { return send_sms_timer_; }
  void SendSMSTimerTimer();
  // Starts a sender for the oldest SMS that is due.
  void SendNextSMS();
  // An SMS is due now.
  bool SendDue();
  // The send timer runs while an SMS is due; the retry timer waits for the
  // next one that is not.
  void ScheduleSends();
  bool running() const { return worker_ != nullptr; }
  const HandOverWorker* worker() const { return worker_.get(); }
  // The sender's end notice.
  void SendThreadFinished();

  // The SMS still to be tried that have not failed yet, oldest first.
  SmsGrid SendMsgGrid() { return Queried([this] { return queue_.Waiting(); }); }
  // The SMS the modem took this run (with SendSMS off: as if it had).
  const SmsGrid& SMSSentGrid() const { return sms_sent_grid_; }
  // The SMS that failed and are not sent: waiting for their next try, or
  // given up; each with its last error and tries.
  SmsGrid SMSFailedGrid() { return Queried([this] { return queue_.NotSent(); }); }
  // SMS still to be sent (given-up ones not counted).
  int queue_count();
  // Next try of a failed SMS is due; stopped while none waits.
  Timer& RetryTimer() { return retry_timer_; }
  // The operator's buttons on an SMS not sent: try again now, or drop it.
  // False when the SMS is not there (sent or removed meanwhile) or, for
  // Remove, is being sent this moment.
  bool RetrySms(std::uint64_t id);
  bool RemoveSms(std::uint64_t id);

  // At close: both timers stop; a running sender is left to end on its own.
  void Stop();

 private:
  // The sender's hand-over steps.
  void SentStep();
  void SendFailed(const std::string& error_text);
  void SendOverdue();
  void RecoverQueue();
  SmsGrid Queried(const std::function<SmsGrid()>& query);
  void Changed();

  ConsoleContext& ctx_;
  ModemLoop& loop_;
  HeldConnection& held_;
  std::function<void()> on_sms_sent_, on_send_finished_;
  Timer send_sms_timer_;
  Timer retry_timer_;
  OutgoingQueue queue_;
  std::unique_ptr<HandOverWorker> worker_;
  std::optional<SmsRow> sending_row_;  // the queue row the sender works on
  bool sending_outcome_ = false;       // it has gone to the sent or the failed list
  SmsGrid sms_sent_grid_;
};

}  // namespace zeb
