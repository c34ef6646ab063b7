/*
 * Sends SMS from a database queue, one worker at a time, and writes each outcome back to its row.
 * QueueSMS adds a row and ScheduleSends picks the timer: the send timer for a row that is due, the
 * retry timer for a later one. Both lead to SendNextSMS, which marks the row and starts the
 * worker. The worker's steps come back as SentStep or SendFailed, and SendThreadFinished then
 * clears up and schedules again. sending_row_ and sending_outcome_ tie those steps to the row in
 * flight, so they are set before the worker starts.
 */
#include "console/gsm/gsm_send_queue.h"

#include <algorithm>
#include <string>

#include "common/modem/modem_error_codes.h"
#include "console/gsm/gsm_texts.h"
#include "console/gsm/send_sms.h"

namespace zeb {

GsmSendQueue::GsmSendQueue(ConsoleContext& ctx, ModemLoop& loop, HeldConnection& held)
    : ctx_(ctx),
      loop_(loop),
      held_(held),
      send_sms_timer_(ctx.loop, ModemLoop::kSendInterval, [this] { SendSMSTimerTimer(); }),
      retry_timer_(ctx.loop, ModemLoop::kSendInterval, [this] { SendNextSMS(); }),
      queue_(ctx.db) {
  // Starts no timer, so recovered rows wait for a later call of ScheduleSends or SendNextSMS.
  RecoverQueue();
}

void GsmSendQueue::set_draw_hooks(std::function<void()> on_sms_sent, std::function<void()> on_send_finished) {
  on_sms_sent_ = std::move(on_sms_sent);
  on_send_finished_ = std::move(on_send_finished);
}

void GsmSendQueue::Stop() {
  send_sms_timer_.stop();
  retry_timer_.stop();
}

void GsmSendQueue::QueueSMS(const std::string& recipient, const std::string& text) {
  // Inside the intake's transaction this row commits with the SMS that
  // caused it; a queue that cannot be written is an error of the caller's.
  queue_.Add(recipient, text, ctx_.loop.wall_now());
  ScheduleSends();
  Changed();
}

int GsmSendQueue::queue_count() {
  // Stays 0 if the query inside Guarded yields nothing; callers then see an empty queue.
  int count = 0;
  ctx_.Guarded(gsm_text::kQueueFailure, [&] { count = queue_.PendingCount(); });
  return count;
}

SmsGrid GsmSendQueue::Queried(const std::function<SmsGrid()>& query) {
  SmsGrid grid;
  ctx_.Guarded(gsm_text::kQueueFailure, [&] { grid = query(); });
  return grid;
}

bool GsmSendQueue::SendDue() {
  bool due = false;
  ctx_.Guarded(gsm_text::kQueueFailure, [&] { due = queue_.NextDue(ctx_.loop.wall_now()).has_value(); });
  return due;
}

void GsmSendQueue::ScheduleSends() {
  retry_timer_.stop();
  if (loop_.closed()) return;
  if (SendDue()) {
    // A running send timer keeps its phase, so a burst of SMS goes out one
    // interval after the first of them was queued.
    if (!send_sms_timer_.enabled()) send_sms_timer_.start();
    return;
  }
  ctx_.Guarded(gsm_text::kQueueFailure, [&] {
    const std::optional<WallTime> next = queue_.NextRetry();
    if (!next) return;
    const auto wait = std::chrono::duration_cast<Millis>(*next - ctx_.loop.wall_now());
    // The retry time can pass between SendDue and this point, and duration_cast drops parts of a
    // millisecond: a wait of -3 ms or 0.4 ms becomes 1 ms. Firing a little early does no harm, as
    // SendNextSMS finds nothing due and schedules again.
    retry_timer_.set_interval(std::max(wait, Millis{1}));
    retry_timer_.start();
  });
}

void GsmSendQueue::RecoverQueue() {
  ctx_.Guarded(gsm_text::kQueueFailure, [&] {
    for (const SmsRow& row : queue_.RecoverInterrupted()) {
      ctx_.LogError(std::string(gsm_text::kSentAgainAfterStop) + row.number + " - " + row.text);
    }
  });
}

void GsmSendQueue::SendSMSTimerTimer() {
  ctx_.logs.WriteEventLog("SendSMSWinnerTimerTimer");
  // Makes the timer fire once per start. While the modem is busy or the port released it is
  // started again for a whole interval, unless the loop is closed.
  send_sms_timer_.stop();
  if (loop_.modem_busy() || loop_.port_released()) {
    if (!loop_.closed()) send_sms_timer_.start();
    return;
  }
  SendNextSMS();
}

// Reached from both timers, a granted claim and the operator's retry, so it checks everything
// afresh each time. The row is not touched until every check has passed; an early return leaves it
// in the queue as it was.
void GsmSendQueue::SendNextSMS() {
  retry_timer_.stop();
  if (worker_ || loop_.closed()) return;
  // SMS kept from the last run wait until a port is set.
  if (loop_.serial().port.empty()) return;
  std::optional<SmsRow> due;
  ctx_.Guarded(gsm_text::kQueueFailure, [&] { due = queue_.NextDue(ctx_.loop.wall_now()); });
  if (!due) {
    ScheduleSends();
    return;
  }
  if (loop_.modem_busy() || loop_.port_released()) {
    // Never two workers on one port: try again at the next send tick.
    if (!send_sms_timer_.enabled()) send_sms_timer_.start();
    return;
  }
  if (held_.listening()) {
    // The listener has the connection and must give it back first. The claim runs this method
    // again from the top, so the due row is looked up anew and may be a different one by then.
    held_.ClaimModem([this] { SendNextSMS(); });
    return;
  }
  bool marked = false;
  // Marked before the worker starts, so that a stop in mid-send can be recognised at the next
  // start. A row that could not be marked is not sent.
  ctx_.Guarded(gsm_text::kQueueFailure, [&] { marked = queue_.MarkSending(due->id); });
  if (!marked) return;
  ctx_.ui.SetBusy(true);
  ctx_.ui.SetLabel(std::string(gsm_text::kSendingLabel), std::string(gsm_text::kSendingNote));
  ctx_.ui.SetTitle(gsm_text::SendingTitle(queue_count()));

  sending_row_ = *due;
  sending_outcome_ = false;

  // Copied now because a Drop during the send clears the held value, while Keep needs the one that
  // belonged to this connection.
  const bool notices_on = held_.notices_on();
  SendJob job{.held = held_.Take(),
              .make_modem = loop_.modem_factory(),
              .serial = loop_.serial(),
              .send_sms = ctx_.settings.setup.SendSMS,
              .number = due->number,
              .text = due->text};
  SendSteps steps{
      .modem_seen = [this](const ModemObservation& seen) { loop_.ModemObserved(seen); },
      .sent = [this] { SentStep(); },
      .failed = [this](const std::string& error_text) { SendFailed(error_text); },
      .keep =
          [this, notices_on](std::shared_ptr<Modem> modem, int notices) {
            held_.Keep(std::move(modem), notices_on);
            if (notices > 0) loop_.ReadSoon();
          },
  };
  worker_ = std::make_unique<HandOverWorker>(ctx_.loop);
  worker_->set_deadline(ModemLoop::kSendDeadline, [this] { SendOverdue(); });
  // Tells ThreadFinished which worker has ended.
  const HandOverWorker* worker = worker_.get();
  worker_->Start([job = std::move(job), steps = std::move(steps)](HandOverWorker::Channel& channel) mutable {
    RunSendSMS(std::move(job), steps, channel);
  },
                 [this, worker] { loop_.ThreadFinished(worker); });
  Changed();
}

void GsmSendQueue::SentStep() {
  // Only the first outcome counts for the row. If an error follows a sent step, SendFailed still
  // logs it, but the row stays marked sent and is not tried again.
  if (sending_row_ && !sending_outcome_) {
    sms_sent_grid_.Append(sending_row_->number, sending_row_->text);
    ctx_.Guarded(gsm_text::kQueueFailure, [&] { queue_.MarkSent(sending_row_->id, ctx_.loop.wall_now()); });
  }
  sending_outcome_ = true;
  if (on_sms_sent_) on_sms_sent_();
  ctx_.ui.SetLabel(std::string(gsm_text::kSendingLabel), "");
}

void GsmSendQueue::SendFailed(const std::string& error_text) {
  ctx_.LogError(std::string(gsm_text::kCouldNotSend) + error_text);
  if (sending_row_ && !sending_outcome_) {
    bool given_up = false;
    ctx_.Guarded(gsm_text::kQueueFailure,
                 [&] { given_up = queue_.MarkFailed(sending_row_->id, error_text, ctx_.loop.wall_now()); });
    if (given_up) ctx_.LogError(std::string(gsm_text::kGivenUp) + sending_row_->number + " - " + sending_row_->text);
  }
  sending_outcome_ = true;
}

void GsmSendQueue::SendThreadFinished() {
  // The worker must be joined and gone before anything below schedules: SendNextSMS returns at
  // once while worker_ is set.
  worker_->Join();
  worker_.reset();
  // Every SMS handed to a sender is marked sent or failed.
  if (!sending_outcome_) SendFailed(std::string(gsm_text::kSendNoOutcome));
  if (on_send_finished_) on_send_finished_();
  // Cleared only now, since the fallback call of SendFailed above still needs the row.
  sending_row_.reset();
  // What arrived during the send is read before the next one goes; with
  // new-message notices only when one came (ModemFreed reads first).
  if (!held_.notices_on()) loop_.ReadSoon();
  // Failed SMS waiting for another try are counted too, so the title and busy state stay until
  // each one is sent, given up or removed.
  if (queue_count() < 1) {
    ctx_.ui.SetTitle(gsm_text::Title(ctx_.settings.setup.Number));
    ctx_.ui.SetLabel(std::string(gsm_text::kSendingLabel), "");
    ctx_.ui.SetBusy(false);
    loop_.ReadSoon();
  }
  ScheduleSends();
  Changed();
}

bool GsmSendQueue::RetrySms(std::uint64_t id) {
  bool retried = false;
  ctx_.Guarded(gsm_text::kQueueFailure, [&] { retried = queue_.Retry(id); });
  if (!retried) return false;
  // With the modem free the SMS goes at once; otherwise the timers bring it round to SendNextSMS,
  // which can claim the modem from a listener.
  if (!loop_.modem_busy() && !held_.listening()) {
    SendNextSMS();
  } else {
    ScheduleSends();
  }
  Changed();
  return true;
}

bool GsmSendQueue::RemoveSms(std::uint64_t id) {
  // The row in flight must stay, as the sender's outcome is still to be written to it by its id.
  if (sending_row_ && sending_row_->id == id) return false;
  bool removed = false;
  ctx_.Guarded(gsm_text::kQueueFailure, [&] { removed = queue_.Remove(id); });
  if (!removed) return false;
  // The removed row may be the one the retry timer was waiting for, so the wait is worked out
  // again.
  ScheduleSends();
  Changed();
  return true;
}

// Only reports the modem's state. sending_outcome_ stays false, so a late SentStep or SendFailed
// still settles the row.
void GsmSendQueue::SendOverdue() {
  loop_.ModemObserved(ObservedFailure(kModemNotAnswering, std::string(gsm_text::kSendOverdue), false));
}

void GsmSendQueue::Changed() { ctx_.notifier.Changed("gsm"); }

}  // namespace zeb
