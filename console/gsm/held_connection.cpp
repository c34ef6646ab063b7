// The held connection of GsmLink: handing it between the workers, the idle
// listener that waits on it for new-message notices, and reconnecting after
// it was lost.
#include <string>

#include "console/gsm/gsm_link.h"
#include "console/gsm/wait_for_sms.h"

namespace zeb {

void GsmLink::NewMessageNotice() {
  timing_.NoticeSeen();
  notice_pending_ = true;
  if (listening()) {
    StopListening();
  } else {
    ModemFreed();
  }
}

void GsmLink::SetPortReleased(bool released, std::string borrower) {
  if (released == port_released_) return;
  port_released_ = released;
  if (released && borrower.empty()) borrower = "another program of ZEB Variro";
  if (modem_status_.SetLent(released ? std::move(borrower) : "", ctx_.loop.wall_now())) ctx_.notifier.Changed("modem");
  if (released) {
    WriteGSMLog("The port is let go for another program");
    StopListening();
    DropHeldModem();
    reconnect_timer_.stop();
  } else {
    WriteGSMLog("The port is taken back");
    poll_wanted_ = true;
    ModemFreed();
  }
  Changed();
}

void GsmLink::ClaimModem(std::function<void()> fn) {
  if (!listening()) {
    fn();
    return;
  }
  claims_.push_back(std::move(fn));
  StopListening();
}

std::shared_ptr<Modem> GsmLink::TakeHeldModem() { return std::move(held_modem_); }

void GsmLink::KeepModem(std::shared_ptr<Modem> modem, bool notices_on) {
  if (!modem) return;
  const SerialSettings made_with{modem->port(), modem->baud_rate(), modem->data_bits(), modem->parity(),
                                 modem->stop_bits()};
  if (closed_ || port_released_ || !modem->is_connected() || made_with != serial_) {
    if (modem->is_connected()) modem->disconnect();
    return;
  }
  held_modem_ = std::move(modem);
  held_notices_ = notices_on;
  if (reconnecting_) WriteGSMLog("Modem connection made again");
  reconnecting_ = false;
  reconnect_delay_ = kFirstReconnectDelay;
  reconnect_timer_.stop();
}

void GsmLink::DropHeldModem() {
  if (held_modem_ && held_modem_->is_connected()) held_modem_->disconnect();
  held_modem_.reset();
  held_notices_ = false;
}

void GsmLink::StartListening() {
  if (closed_ || port_released_ || listening() || modem_busy() || !held_modem_ || !held_notices_) return;
  listen_stop_ = std::make_shared<std::atomic<bool>>(false);
  listen_check_ = std::make_shared<std::atomic<bool>>(false);
  const bool notices_on = held_notices_;
  ListenJob job{.modem = TakeHeldModem(), .stop = listen_stop_, .check = listen_check_};
  working_modem_ = job.modem;
  ListenSteps steps{.ended = [this, notices_on](std::shared_ptr<Modem> modem,
                                                Modem::LineState why) { ListenEnded(std::move(modem), why, notices_on); },
                    .checked = [this](int signal, std::optional<bool> network) { IdleChecked(signal, network); }};
  listen_worker_ = std::make_unique<HandOverWorker>(ctx_.loop);
  const HandOverWorker* worker = listen_worker_.get();
  listen_worker_->Start([job = std::move(job), steps = std::move(steps)](HandOverWorker::Channel& channel) mutable {
    RunWaitForSMS(std::move(job), steps, channel);
  },
                        [this, worker] { ThreadFinished(worker); });
  StartIdleChecks();
}

void GsmLink::StopListening() {
  if (listen_stop_) listen_stop_->store(true);
}

void GsmLink::ListenEnded(std::shared_ptr<Modem> modem, Modem::LineState why, bool notices_on) {
  if (why == Modem::LineState::kLost) {
    WriteGSMLog("Listening - the line to the modem was lost");
    ModemObserved(ObservedFailure(modem->error_code(), modem->error_description(), false));
    if (modem->is_connected()) modem->disconnect();
    poll_had_connection_ = true;
    ScheduleReconnect();
    return;
  }
  if (why == Modem::LineState::kNotice) {
    timing_.NoticeSeen();
    notice_pending_ = true;
  }
  KeepModem(std::move(modem), notices_on);
}

void GsmLink::ListenThreadFinished() {
  listen_worker_->Join();
  listen_worker_.reset();
  listen_stop_.reset();
  listen_check_.reset();
  idle_check_timer_.stop();
}

void GsmLink::ModemFreed() {
  RunIdleTasks();
  // A claim may come from a worker that is marked running already (the
  // connection test): claims wait only for the workers of the link.
  if (closed_ || port_released_ || listening() || poll_running() || send_running()) return;
  std::vector<std::function<void()>> claims = std::move(claims_);
  claims_.clear();
  for (auto& claim : claims) ctx_.Guarded("ClaimModem - ", claim);
  if (modem_busy() || listening()) return;
  // A read that is due goes before the next send, so SMS queued in a burst
  // never hold intake back. With polling off (not set up, or closing) a
  // notice waits for it.
  if ((notice_pending_ || poll_wanted_) && polling_enabled()) {
    StartPoll();
    return;
  }
  if (SendDue()) SendNextSMS();
  if (modem_busy() || listening()) return;
  StartListening();
}

void GsmLink::ScheduleReconnect() {
  reconnecting_ = true;
  // Soon at first; once the wait reaches the poll interval the poll timer
  // alone keeps trying.
  if (closed_ || reconnect_delay_ >= kPollInterval) return;
  WriteGSMLog("Reconnecting to the modem in " + std::to_string(reconnect_delay_.count()) + " ms");
  reconnect_timer_.set_interval(reconnect_delay_);
  reconnect_timer_.start();
  reconnect_delay_ *= 2;
}

void GsmLink::ReconnectTimerTimer() {
  reconnect_timer_.stop();
  if (!closed_ && !PortFreeOfAbandoned()) return;
  if (closed_ || port_released_ || !polling_enabled()) return;
  if (modem_busy() || listening()) return;
  StartPoll();
}

}  // namespace zeb
