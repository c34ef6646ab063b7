/*
 * Reads the modem's inbox on a worker, one read at a time, and applies what it finds on the loop
 * thread. A timer tick starts a read, or sets read_due_ when a send or the idle listener has the
 * modem. Start() gives the worker a job and a set of callbacks, through which messages, errors and
 * modem state come back. A read ends in PollThreadFinished() or, past its deadline, in
 * PollOverdue(). Both go through PollEnded(), which restarts the timer, lets the connection test
 * run again and arranges a reconnect where one is needed.
 */
#include "console/gsm/gsm_poll.h"

#include <string>
#include <utility>

#include "common/modem/modem_error_codes.h"
#include "console/gsm/get_txt_msg.h"
#include "console/gsm/gsm_texts.h"

namespace zeb {
namespace {

// A negative signal means no reading, while 0 is a real one: -1 gives the unknown text, 0 gives
// "0".
std::string SignalText(int signal) { return signal < 0 ? std::string(gsm_text::kSignalUnknown) : std::to_string(signal); }

}  // namespace

GsmPoll::GsmPoll(ConsoleContext& ctx, ModemLoop& loop, HeldConnection& held, AbandonedWorkers& abandoned,
                 ProcessMessageFn process_message)
    : ctx_(ctx),
      loop_(loop),
      held_(held),
      abandoned_(abandoned),
      process_message_(std::move(process_message)),
      sim_pin_(SimPin::default_file(ctx.home.data())),
      get_txt_timer_(ctx.loop, ModemLoop::kFirstPollInterval, [this] { GetTxtTimerTimer(); }),
      parts_check_(ctx) {}

void GsmPoll::StartPolling() {
  // PollEnded() comes through here after every read, so the closed() check keeps a read that ends
  // during shutdown from starting the timer again.
  if (!loop_.closed() && !get_txt_timer_.enabled()) get_txt_timer_.start();
}

void GsmPoll::GetTxtTimerTimer() {
  ctx_.logs.WriteEventLog("GetTxtTimerTimer");
  // worker_ stays set until PollThreadFinished() or PollOverdue() clears it, so a slow read never
  // overlaps the next. The tick is dropped, not marked as due.
  if (worker_) {
    loop_.WriteGSMLog("GetTxtTimer - Thread " + std::to_string(poll_count_) + " is still assigned");
    return;
  }
  if (loop_.sending()) {
    // Read as soon as this send is done, before the next one.
    read_due_ = true;
    return;
  }
  // Nothing is marked as due here either; the next tick simply tries again.
  if (loop_.connection_test_running() || loop_.port_released()) return;
  if (held_.listening()) {
    // The listener lets go within a moment; the poll follows then.
    read_due_ = true;
    held_.StopListening();
    return;
  }
  Start();
}

void GsmPoll::Start() {
  // Returns before any state changes, so read_due_ stays set and a due read is not lost.
  if (!held_.PortFreeOfAbandoned()) return;
  timing_.PollStarted();
  // Cleared before the worker starts: a notice that comes during this read sets it again and leads
  // to another read.
  read_due_ = false;
  SetTestConnectionEnabled(false);
  ctx_.ui.SetBusy(true);
  // The timer is made with the first-poll interval; the first read to get this far switches it to
  // the regular one.
  if (get_txt_timer_.interval() != ModemLoop::kPollInterval) get_txt_timer_.set_interval(ModemLoop::kPollInterval);
  ++poll_count_;

  const bool notices_on = held_.notices_on();
  // Noted before Take() hands the connection over. It decides the first step's deadline below and,
  // in PollEnded(), whether to reconnect.
  had_connection_ = held_.held();
  // Made here rather than by the worker, so a worker left behind on a
  // silent modem can be told to give up (PollOverdue).
  std::shared_ptr<Modem> modem = held_.Take();
  if (!modem) {
    modem = loop_.modem_factory()();
    modem->set_serial_settings(loop_.serial());
  }
  // Only a weak reference stays here, since the job owns the modem while the worker runs.
  // PollOverdue() needs it to pass the modem on along with the abandoned worker.
  working_modem_ = modem;
  PollJob job{.held = std::move(modem),
              .notices_on = notices_on,
              .make_modem = loop_.modem_factory(),
              .serial = loop_.serial(),
              .test_mode = ctx_.settings.setup.AM,
              .pin = sim_pin_.ToTry()};
  // The start time for read_whole is captured while this struct is built, before the worker runs,
  // so a complete read is reported with its beginning and not its end.
  PollSteps steps{
      .process_message = [this](const std::string& sender, const std::string& text, const std::string& time_text,
                                const std::string& reference,
                                int signal) { return PolledMessage(sender, text, time_text, reference, signal); },
      .check_gsm_device = [this](int signal, std::optional<bool> network) { CheckGSMDevice(signal, network); },
      .admit_parts = [this](const InboxItem& item) { return parts_check_.Admit(item); },
      .modem_failed = [this](const ModemObservation& seen) { loop_.ModemObserved(seen); },
      .deleted = [this](const std::string& memory, int deleted,
                        int read) { PollDeletedStep(memory, deleted, read); },
      .error_report = [this](const std::string& context, int code,
                             const std::string& description) { PollErrorReport(context, code, description); },
      .store_checked =
          [this](std::optional<SimStore> sim, bool deletes_tried, bool deletes_refused) {
            loop_.ModemObserved(
                ModemObservation{.sim = sim, .deletes_tried = deletes_tried, .deletes_refused = deletes_refused});
          },
      .read_whole = [this, started = ctx_.loop.wall_now()] { if (on_inbox_read_) on_inbox_read_(started); },
      .finished = [this] { PollFinishedStep(); },
      .pin_tried = [this](const std::string& pin, bool taken) { PinTried(pin, taken); },
      .keep =
          [this](std::shared_ptr<Modem> modem, bool notices_on, int notices) {
            held_.Keep(std::move(modem), notices_on);
            // Announced during the read: perhaps after it, so once more.
            if (notices > 0) read_due_ = true;
          },
  };
  worker_ = std::make_unique<HandOverWorker>(ctx_.loop);
  std::optional<Millis> first_step;
  // Left empty for a newly made modem, so only a read on a held connection gets its own limit for
  // the first step.
  if (had_connection_) first_step = ModemLoop::kHeldPollFirstStepDeadline;
  worker_->set_deadline(ModemLoop::kPollStepDeadline, [this] { PollOverdue(); }, first_step);
  // The end notice carries this pointer to tell which worker has ended, as worker_ may by then be
  // empty or hold a later one.
  const HandOverWorker* worker = worker_.get();
  // Job and steps are moved into the lambda because Start() returns while the worker still uses
  // them; mutable lets the job be moved on from there.
  worker_->Start([job = std::move(job), steps = std::move(steps)](HandOverWorker::Channel& channel) mutable {
    RunGetTxtMsg(std::move(job), steps, channel);
  },
                 [this, worker] { loop_.ThreadFinished(worker); });
  loop_.WriteGSMLog("GetTxtTimer - Thread " + std::to_string(poll_count_) + " Created");
}

bool GsmPoll::PolledMessage(const std::string& sender, const std::string& text, const std::string& time_text,
                            const std::string& reference, int signal) {
  // Asked once, so that Read() and Stored() are called as a pair even if the log is switched on or
  // off during the intake.
  const bool timed = ctx_.logs.gsm_log_enabled();
  if (timed) timing_.Read();
  const ProcessedSms processed = process_message_ ? process_message_(sender, text, time_text, reference) : ProcessedSms{};
  if (timed) loop_.WriteGSMLog(timing_.Stored(processed.message_id));
  loop_.WriteGSMLog("Running Thread " + std::to_string(poll_count_) +
                    " - Synchronize(ProcessMessage) - Singnal Strenght:= " + SignalText(signal) + "%");
  return processed.kept;
}

void GsmPoll::PinTried(const std::string& pin, bool taken) {
  ctx_.Guarded("SimPin - ", [&] { taken ? sim_pin_.Taken(pin) : sim_pin_.Refused(pin); });
  // Never the PIN itself.
  loop_.WriteGSMLog(taken ? "The SIM took its PIN" : "The SIM refused the PIN it was given");
  ctx_.notifier.Changed("modem");
}

void GsmPoll::NoteScreenRendered() {
  if (!ctx_.logs.gsm_log_enabled()) return;
  for (const std::string& line : timing_.Rendered(ctx_.displayed, ctx_.DisplayCount)) loop_.WriteGSMLog(line);
}

void GsmPoll::CheckGSMDevice(int signal, std::optional<bool> network) {
  sim_pin_.SimReady();
  ctx_.ui.SetLabel(std::string(gsm_text::kSignalLabel), gsm_text::Signal(signal));
  // Read just now: no signal (no network) is shown as such, not as the last.
  loop_.ModemObserved(ModemObservation{.signal = signal, .network = network});
}

void GsmPoll::PollDeletedStep(const std::string& memory, int deleted, int read) {
  loop_.WriteGSMLog("Running Thread " + std::to_string(poll_count_) + " - Deleted " + std::to_string(deleted) +
                    " of " + std::to_string(read) + " from " + memory);
}

void GsmPoll::PollErrorReport(const std::string& context, int code, const std::string& description) {
  const std::string text = context + " ErrorCode-" + std::to_string(code) + " - " + description;
  // A modem that fails the same way at every poll fills the log with one
  // line per 15 s; the line is written when the failure starts.
  reports_this_poll_.insert(text);
  // Compares with the previous poll only. A failure in polls 1, 2 and 3 that is gone in 4 and back
  // in 5 reaches the error log in 1 and 5, but the GSM log every time.
  if (!reports_last_poll_.contains(text)) ctx_.logs.WriteErrorLog(text);
  loop_.WriteGSMLog("Thread(" + std::to_string(poll_count_) + ") - " + text);
  if (code == kModemNotAnswering) reset_advice_ = true;
}

void GsmPoll::PollFinishedStep() {
  ctx_.ui.SetTitleVisible(true);
  ctx_.ui.SetLabel(std::string(gsm_text::kSignalLabel), "");
  loop_.WriteGSMLog("Running Thread " + std::to_string(poll_count_) + " - Synchronize(Finished)");
}

void GsmPoll::PollThreadFinished() {
  // The worker's thread must have ended before the object is destroyed. Needs a worker to be set.
  worker_->Join();
  worker_.reset();
  PollEnded();
}

void GsmPoll::PollEnded() {
  reports_last_poll_ = std::move(reports_this_poll_);
  // A moved-from set has no defined content, so it is emptied explicitly for the next poll.
  reports_this_poll_.clear();
  // Reconnects only when the read left no connection held and there was one before, or a reconnect
  // was already under way.
  if (!held_.held() && (had_connection_ || held_.reconnecting())) held_.ScheduleReconnect();
  StartPolling();
  SetTestConnectionEnabled(true);
  loop_.WriteGSMLog("ThreadFinshed Thread " + std::to_string(poll_count_));
  loop_.WriteGSMLog(std::string(45, '='));
  ctx_.ui.SetTitle(gsm_text::Title(ctx_.settings.setup.Number));
  ctx_.ui.SetBusy(false);
  ctx_.notifier.Changed("gsm");
}

void GsmPoll::PollOverdue() {
  if (!worker_) return;
  loop_.WriteGSMLog("Thread " + std::to_string(poll_count_) + " - " + std::string(gsm_text::kPollOverdue));
  loop_.ModemObserved(ObservedFailure(kModemNotAnswering, std::string(gsm_text::kPollOverdue), false));
  // The worker may still be stuck in a modem call, so it is not joined here; worker and modem are
  // kept together in abandoned_.
  abandoned_.Keep(worker_->Abandon(), std::exchange(working_modem_, {}));
  worker_.reset();
  // Makes PollEnded() schedule a reconnect even if this read began without a held connection.
  had_connection_ = true;
  PollEnded();
  // Comes last, when worker_ is empty and the poll's state is settled, since a due read may start
  // from here.
  loop_.ModemFreed();
}

void GsmPoll::NoticeSeen() {
  timing_.NoticeSeen();
  read_due_ = true;
}

void GsmPoll::ShowResetAdvice() {
  // Shown once per occurrence: while the operator has not yet confirmed it,
  // a later end notice does not stack another one.
  if (!reset_advice_ || reset_advice_shown_) return;
  reset_advice_shown_ = true;
  std::weak_ptr<int> alive = life_;
  ctx_.ui.ShowMessage(std::string(gsm_text::kResetAdvice), "warning", [this, alive] {
    // The box can outlive this object, so the weak pointer is checked before any member is
    // touched.
    if (alive.expired()) return;
    reset_advice_ = false;
    reset_advice_shown_ = false;
  });
}

void GsmPoll::SetTestConnectionEnabled(bool enabled) {
  if (enabled == test_connection_enabled_) return;
  test_connection_enabled_ = enabled;
  ctx_.notifier.Changed("gsm");
}

}  // namespace zeb
