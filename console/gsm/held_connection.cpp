/*
 * Keeps one open modem connection between jobs and lends it to one user at a time. Take hands it
 * out and leaves modem_ empty; Keep takes it back if it still fits the link's settings. Between
 * jobs StartListening lends it to a worker that waits for notices, and ListenEnded returns it or,
 * when the line is lost, plans a reconnect. Others who need the modem meanwhile queue a claim,
 * which stops the listener. A timer asks the listener for signs of life, and one that stays silent
 * is abandoned together with its connection.
 */
#include "console/gsm/held_connection.h"

#include <string>

#include "common/modem/modem_error_codes.h"
#include "console/gsm/gsm_texts.h"
#include "console/gsm/wait_for_sms.h"

namespace zeb {

HeldConnection::HeldConnection(ConsoleContext& ctx, ModemLoop& loop, AbandonedWorkers& abandoned)
    : ctx_(ctx),
      loop_(loop),
      abandoned_(abandoned),
      reconnect_timer_(ctx.loop, ModemLoop::kFirstReconnectDelay, [this] { ReconnectTimerTimer(); }),
      idle_check_timer_(ctx.loop, ModemLoop::kIdleCheckDeadline, [this] { IdleCheckTimerTimer(); }) {}

// Moving from a shared_ptr leaves it empty, so a second Take before Keep gets null and two workers
// cannot share the connection.
std::shared_ptr<Modem> HeldConnection::Take() { return std::move(modem_); }

void HeldConnection::Keep(std::shared_ptr<Modem> modem, bool notices_on) {
  if (!modem) return;
  // The settings may have changed while the connection was lent out. If it was made on one port
  // and the link has since been set to another, the comparison fails and the connection is closed
  // instead of kept.
  const SerialSettings made_with{modem->port(), modem->baud_rate(), modem->data_bits(), modem->parity(),
                                 modem->stop_bits()};
  if (loop_.closed() || loop_.port_released() || !modem->is_connected() || made_with != loop_.serial()) {
    if (modem->is_connected()) modem->disconnect();
    return;
  }
  modem_ = std::move(modem);
  notices_on_ = notices_on;
  if (reconnecting_) loop_.WriteGSMLog("Modem connection made again");
  reconnecting_ = false;
  // A working connection ends the back-off, so the next loss starts again from the shortest wait.
  reconnect_delay_ = ModemLoop::kFirstReconnectDelay;
  reconnect_timer_.stop();
}

void HeldConnection::Drop() {
  if (modem_ && modem_->is_connected()) modem_->disconnect();
  modem_.reset();
  notices_on_ = false;
}

void HeldConnection::Reset() {
  // Only raises the stop flag. While the worker still has the connection modem_ is empty and Drop
  // closes nothing; Keep decides about the connection when the worker returns it.
  StopListening();
  Drop();
  reconnecting_ = false;
  reconnect_delay_ = ModemLoop::kFirstReconnectDelay;
  reconnect_timer_.stop();
}

// Unlike Reset, leaves reconnecting_ and the grown delay as they are.
void HeldConnection::LetGoOfPort() {
  reconnect_timer_.stop();
  StopListening();
  Drop();
}

void HeldConnection::Close() {
  idle_check_timer_.stop();
  LetGoOfPort();
}

void HeldConnection::StartListening() {
  if (loop_.closed() || loop_.port_released() || listening() || loop_.modem_busy() || !modem_ || !notices_on_) {
    return;
  }
  // Each listener gets flags of its own, shared with its worker. An abandoned worker can still
  // read its old flags after these members have moved on to the next listener.
  listen_stop_ = std::make_shared<std::atomic<bool>>(false);
  listen_check_ = std::make_shared<std::atomic<bool>>(false);
  const bool notices_on = notices_on_;
  ListenJob job{.modem = Take(), .stop = listen_stop_, .check = listen_check_};
  // Remembered because Take empties modem_, and ListenOverdue has to pass on the connection along
  // with the stuck worker.
  listening_modem_ = job.modem;
  ListenSteps steps{.ended = [this, notices_on](std::shared_ptr<Modem> modem,
                                                Modem::LineState why) { ListenEnded(std::move(modem), why, notices_on); },
                    .checked = [this](int signal, std::optional<bool> network) { IdleChecked(signal, network); }};
  listener_ = std::make_unique<HandOverWorker>(ctx_.loop);
  const HandOverWorker* worker = listener_.get();
  listener_->Start([job = std::move(job), steps = std::move(steps)](HandOverWorker::Channel& channel) mutable {
    RunWaitForSMS(std::move(job), steps, channel);
  },
                   [this, worker] { loop_.ThreadFinished(worker); });
  StartIdleChecks();
}

void HeldConnection::StopListening() {
  if (listen_stop_) listen_stop_->store(true);
}

// Runs fn at once when nobody listens, otherwise later from GrantClaims. A caller must therefore
// not count on fn having run on return, and what fn captures has to live until then.
void HeldConnection::ClaimModem(std::function<void()> fn) {
  if (!listening()) {
    fn();
    return;
  }
  claims_.push_back(std::move(fn));
  StopListening();
}

void HeldConnection::GrantClaims() {
  // The list is moved out first, since a claim may call ClaimModem again. Its new entry then lands
  // in claims_ for the next round and does not disturb this loop.
  std::vector<std::function<void()>> claims = std::move(claims_);
  claims_.clear();
  for (auto& claim : claims) ctx_.Guarded("ClaimModem - ", claim);
}

void HeldConnection::ListenEnded(std::shared_ptr<Modem> modem, Modem::LineState why, bool notices_on) {
  if (why == Modem::LineState::kLost) {
    loop_.WriteGSMLog("Listening - the line to the modem was lost");
    // The error is read before the disconnect below, so the report describes the loss itself.
    loop_.ModemObserved(ObservedFailure(modem->error_code(), modem->error_description(), false));
    if (modem->is_connected()) modem->disconnect();
    ScheduleReconnect();
    return;
  }
  if (why == Modem::LineState::kNotice) loop_.NoticeSeen();
  Keep(std::move(modem), notices_on);
}

void HeldConnection::ListenThreadFinished() {
  listener_->Join();
  listener_.reset();
  listen_stop_.reset();
  listen_check_.reset();
  idle_check_timer_.stop();
}

void HeldConnection::ScheduleReconnect() {
  reconnecting_ = true;
  // Soon at first; once the wait reaches the poll interval the poll timer
  // alone keeps trying.
  if (loop_.closed() || reconnect_delay_ >= ModemLoop::kPollInterval) return;
  loop_.WriteGSMLog("Reconnecting to the modem in " + std::to_string(reconnect_delay_.count()) + " ms");
  reconnect_timer_.set_interval(reconnect_delay_);
  reconnect_timer_.start();
  // With a first delay d the waits are d, 2d, 4d and so on, until the next one would reach the
  // poll interval.
  reconnect_delay_ *= 2;
}

bool HeldConnection::PortFreeOfAbandoned() {
  if (abandoned_.PortFree()) return true;
  // Looked at again shortly; the poll follows once the port is free.
  reconnecting_ = true;
  // Uses the first delay without touching reconnect_delay_, so waiting for an abandoned worker
  // does not lengthen the back-off.
  reconnect_timer_.set_interval(ModemLoop::kFirstReconnectDelay);
  if (!loop_.closed()) reconnect_timer_.start();
  return false;
}

void HeldConnection::ReconnectTimerTimer() {
  // Must come before the port check, which may start this timer again.
  reconnect_timer_.stop();
  if (!loop_.closed() && !PortFreeOfAbandoned()) return;
  loop_.Reconnect();
}

void HeldConnection::StartIdleChecks() {
  check_outstanding_ = false;
  last_checked_ = ctx_.loop.steady_now();  // the worker before talked to the modem just now
  idle_check_timer_.start();
}

// The timer's period equals the check's deadline: a check asked at one tick is judged at the next.
// While one is outstanding no second is asked.
void HeldConnection::IdleCheckTimerTimer() {
  if (!listening() || !listen_check_) {
    idle_check_timer_.stop();
    return;
  }
  const SteadyTime now = ctx_.loop.steady_now();
  if (check_outstanding_) {
    if (now - check_asked_ >= ModemLoop::kIdleCheckDeadline) ListenOverdue();
    return;
  }
  if (now - last_checked_ < ModemLoop::kIdleCheckInterval) return;
  check_outstanding_ = true;
  check_asked_ = now;
  listen_check_->store(true);
}

void HeldConnection::IdleChecked(int signal, std::optional<bool> network) {
  check_outstanding_ = false;
  // The interval counts from the answer, so a slow reply also puts off the next check.
  last_checked_ = ctx_.loop.steady_now();
  loop_.ModemObserved(ModemObservation{.signal = signal, .network = network});
}

void HeldConnection::ListenOverdue() {
  loop_.WriteGSMLog("Listening - " + std::string(gsm_text::kIdleCheckOverdue));
  loop_.ModemObserved(ObservedFailure(kModemNotAnswering, std::string(gsm_text::kIdleCheckOverdue), false));
  idle_check_timer_.stop();
  check_outstanding_ = false;
  // Its connection goes with it: the worker closes it when it comes back.
  abandoned_.Keep(listener_->Abandon(), listening_modem_);
  // An abandoned worker does not go through ListenThreadFinished, so the same members are cleared
  // here.
  listener_.reset();
  listen_stop_.reset();
  listen_check_.reset();
  ScheduleReconnect();
  // Comes last, when the listener is gone and the reconnect is planned, so that whatever it starts
  // sees the final state.
  loop_.ModemFreed();
}

}  // namespace zeb
