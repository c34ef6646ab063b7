// The send side of GsmLink: QueueSMS, SendSMSTimer's tick, SendNextSMS, the
// sender's hand-over steps and its end notice. Each SMS handed to a sender
// goes to the sent list or, with its error, to the failed list.
#include <string>

#include "console/gsm/gsm_link.h"
#include "console/gsm/gsm_texts.h"
#include "console/gsm/send_sms.h"

namespace zeb {

void GsmLink::QueueSMS(const std::string& recipient, const std::string& text) {
  send_msg_grid_.Append(recipient, text);
  StopPolling();
  // A running send timer keeps its phase, so a burst of SMS goes out one
  // interval after the first of them was queued.
  if (!closed_ && !send_sms_timer_.enabled()) send_sms_timer_.start();
  Changed();
}

void GsmLink::SendSMSTimerTimer() {
  ctx_.logs.WriteEventLog("SendSMSWinnerTimerTimer");
  get_txt_timer_.stop();
  send_sms_timer_.stop();
  if (modem_busy() || port_released_) {
    if (!closed_) send_sms_timer_.start();
    return;
  }
  if (send_msg_grid_.empty()) {
    // An SMS queued during a send went out with the sends that followed;
    // there is nothing left, so polling goes on.
    StartPolling();
    return;
  }
  SendNextSMS();
}

void GsmLink::SendNextSMS() {
  if (send_worker_ || send_msg_grid_.empty()) return;
  if (modem_busy() || port_released_) {
    // Never two workers on one port: try again at the next send tick.
    if (!closed_ && !send_sms_timer_.enabled()) send_sms_timer_.start();
    return;
  }
  if (listening()) {
    ClaimModem([this] { SendNextSMS(); });
    return;
  }
  ctx_.ui.SetBusy(true);
  ctx_.ui.SetLabel(std::string(gsm_text::kSendingLabel), std::string(gsm_text::kSendingNote));
  ctx_.ui.SetTitle(gsm_text::SendingTitle(queue_count()));

  // The queue is worked from its end: the latest queued SMS goes first.
  const SmsRow& row = send_msg_grid_.newest();
  sending_row_ = row;
  sending_outcome_ = false;

  const bool notices_on = held_notices_;
  SendJob job{.held = TakeHeldModem(),
              .make_modem = make_modem_,
              .serial = serial_,
              .send_sms = ctx_.settings.setup.SendSMS,
              .number = row.number,
              .text = row.text};
  SendSteps steps{
      .modem_seen = [this](const ModemObservation& seen) { ModemObserved(seen); },
      .sent = [this] { SentStep(); },
      .failed = [this](const std::string& error_text) { SendFailed(error_text); },
      .keep = [this, notices_on](std::shared_ptr<Modem> modem) { KeepModem(std::move(modem), notices_on); },
  };
  send_worker_ = std::make_unique<HandOverWorker>(ctx_.loop);
  send_worker_->set_deadline(kSendDeadline, [this] { SendOverdue(); });
  const HandOverWorker* worker = send_worker_.get();
  send_worker_->Start([job = std::move(job), steps = std::move(steps)](HandOverWorker::Channel& channel) mutable {
    RunSendSMS(std::move(job), steps, channel);
  },
                      [this, worker] { ThreadFinished(worker); });
  Changed();
}

void GsmLink::SentStep() {
  if (sending_row_ && !sending_outcome_) sms_sent_grid_.Append(sending_row_->number, sending_row_->text);
  sending_outcome_ = true;
  if (on_sms_sent_) on_sms_sent_();
  ctx_.ui.SetLabel(std::string(gsm_text::kSendingLabel), "");
}

void GsmLink::SendFailed(const std::string& error_text) {
  ctx_.LogError(std::string(gsm_text::kCouldNotSend) + error_text);
  if (sending_row_ && !sending_outcome_) {
    sms_failed_grid_.Append(sending_row_->number, sending_row_->text, error_text);
  }
  sending_outcome_ = true;
}

void GsmLink::SendThreadFinished() {
  send_worker_->Join();
  send_worker_.reset();
  // Every SMS handed to a sender ends in one of the two lists.
  if (!sending_outcome_) SendFailed(std::string(gsm_text::kSendNoOutcome));
  if (on_send_finished_) on_send_finished_();
  StartPolling();
  // The row just sent leaves the queue; an SMS queued meanwhile is the
  // newest row now and goes next.
  if (sending_row_) send_msg_grid_.Remove(sending_row_->id);
  sending_row_.reset();
  Changed();
  if (queue_count() < 1) {
    ctx_.ui.SetTitle(VenueTitle());
    ctx_.ui.SetLabel(std::string(gsm_text::kSendingLabel), "");
    StartPolling();
    ctx_.ui.SetBusy(false);
    if (!closed_) GetTxtTimerTimer();
  } else if (!closed_) {
    SendNextSMS();
  }
}

}  // namespace zeb
