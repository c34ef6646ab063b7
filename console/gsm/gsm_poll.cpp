// The poll side of GsmLink: GetTxtTimer's tick, the poll worker's hand-over
// steps and its end notice.
#include <cstdint>
#include <optional>
#include <string>

#include "common/modem/modem_error_codes.h"
#include "console/gsm/get_txt_msg.h"
#include "console/gsm/gsm_link.h"
#include "console/gsm/gsm_texts.h"

namespace zeb {
namespace {

std::string SignalText(int signal) { return signal < 0 ? std::string(gsm_text::kSignalUnknown) : std::to_string(signal); }

}  // namespace

void GsmLink::StartPolling() {
  if (!closed_ && !get_txt_timer_.enabled()) get_txt_timer_.start();
}

void GsmLink::GetTxtTimerTimer() {
  ctx_.logs.WriteEventLog("GetTxtTimerTimer");
  if (poll_worker_) {
    WriteGSMLog("GetTxtTimer - Thread " + std::to_string(poll_count_) + " is still assigned");
    return;
  }
  if (send_worker_) {
    // Read as soon as this send is done, before the next one.
    poll_wanted_ = true;
    return;
  }
  if (connection_test_running_ || port_released_) return;
  if (listening()) {
    // The listener lets go within a moment; the poll follows then.
    poll_wanted_ = true;
    StopListening();
    return;
  }
  StartPoll();
}

void GsmLink::StartPoll() {
  if (!PortFreeOfAbandoned()) return;
  timing_.PollStarted();
  notice_pending_ = false;
  poll_wanted_ = false;
  SetTestConnectionEnabled(false);
  ctx_.ui.SetBusy(true);
  if (get_txt_timer_.interval() != kPollInterval) get_txt_timer_.set_interval(kPollInterval);
  ++poll_count_;

  const bool notices_on = held_notices_;
  poll_had_connection_ = held_modem_ != nullptr;
  // Made here rather than by the worker, so a worker left behind on a
  // silent modem can be told to give up (modem_watchdog.cpp).
  std::shared_ptr<Modem> modem = TakeHeldModem();
  if (!modem) {
    modem = make_modem_();
    modem->set_serial_settings(serial_);
  }
  working_modem_ = modem;
  PollJob job{.held = std::move(modem),
              .notices_on = notices_on,
              .make_modem = make_modem_,
              .serial = serial_,
              .test_mode = ctx_.settings.setup.AM,
              .pin = sim_pin_.ToTry()};
  PollSteps steps{
      .process_message = [this](const std::string& sender, const std::string& text, const std::string& time_text,
                                int signal) { return PolledMessage(sender, text, time_text, signal); },
      .check_gsm_device = [this](int signal, std::optional<bool> network) { CheckGSMDevice(signal, network); },
      .admit_parts = [this](const InboxItem& item) { return parts_check_.Admit(item); },
      .modem_failed = [this](const ModemObservation& seen) { ModemObserved(seen); },
      .deleted = [this](const std::string& memory, int deleted,
                        int read) { PollDeletedStep(memory, deleted, read); },
      .error_report = [this](const std::string& context, int code,
                             const std::string& description) { PollErrorReport(context, code, description); },
      .store_checked =
          [this](std::optional<SimStore> sim, bool deletes_tried, bool deletes_refused) {
            ModemObserved(ModemObservation{.sim = sim, .deletes_tried = deletes_tried, .deletes_refused = deletes_refused});
          },
      .finished = [this] { PollFinishedStep(); },
      .pin_tried = [this](const std::string& pin, bool taken) { PinTried(pin, taken); },
      .keep =
          [this](std::shared_ptr<Modem> modem, bool notices_on, int notices) {
            KeepModem(std::move(modem), notices_on);
            // Announced during the read: perhaps after it, so once more.
            if (notices > 0) notice_pending_ = true;
          },
  };
  poll_worker_ = std::make_unique<HandOverWorker>(ctx_.loop);
  std::optional<Millis> first_step;
  if (poll_had_connection_) first_step = kHeldPollFirstStepDeadline;
  poll_worker_->set_deadline(kPollStepDeadline, [this] { PollOverdue(); }, first_step);
  const HandOverWorker* worker = poll_worker_.get();
  poll_worker_->Start([job = std::move(job), steps = std::move(steps)](HandOverWorker::Channel& channel) mutable {
    RunGetTxtMsg(std::move(job), steps, channel);
  },
                      [this, worker] { ThreadFinished(worker); });
  WriteGSMLog("GetTxtTimer - Thread " + std::to_string(poll_count_) + " Created");
}

bool GsmLink::PolledMessage(const std::string& sender, const std::string& text, const std::string& time_text,
                            int signal) {
  const bool timed = ctx_.logs.gsm_log_enabled();
  std::optional<std::int64_t> newest_before;
  if (timed) {
    timing_.Read();
    newest_before = NewestMessageId();
  }
  const bool kept = !process_message_ || process_message_(sender, text, time_text);
  if (timed) {
    const std::optional<std::int64_t> newest = NewestMessageId();
    WriteGSMLog(timing_.Stored(newest != newest_before ? newest : std::nullopt));
  }
  WriteGSMLog("Running Thread " + std::to_string(poll_count_) +
              " - Synchronize(ProcessMessage) - Singnal Strenght:= " + SignalText(signal) + "%");
  return kept;
}

std::optional<std::int64_t> GsmLink::NewestMessageId() {
  try {
    const auto row = ctx_.db.query_one("SELECT MAX(id) FROM Messages");
    if (row && !row->at(0).is_null()) return row->at(0).as_int();
  } catch (const std::exception& e) {
    ctx_.LogError(std::string("Message timing - ") + e.what());
  }
  return std::nullopt;
}

void GsmLink::NoteScreenRendered() {
  if (!ctx_.logs.gsm_log_enabled()) return;
  for (const std::string& line : timing_.Rendered(ctx_.displayed, ctx_.DisplayCount)) WriteGSMLog(line);
}

void GsmLink::CheckGSMDevice(int signal, std::optional<bool> network) {
  sim_pin_.SimReady();
  ctx_.ui.SetLabel(std::string(gsm_text::kSignalLabel), gsm_text::Signal(signal));
  // Read just now: no signal (no network) is shown as such, not as the last.
  ModemObserved(ModemObservation{.signal = signal, .network = network});
}

void GsmLink::PollDeletedStep(const std::string& memory, int deleted, int read) {
  WriteGSMLog("Running Thread " + std::to_string(poll_count_) + " - Deleted " + std::to_string(deleted) + " of " +
              std::to_string(read) + " from " + memory);
}

void GsmLink::PollErrorReport(const std::string& context, int code, const std::string& description) {
  const std::string text = context + " ErrorCode-" + std::to_string(code) + " - " + description;
  // A modem that fails the same way at every poll fills the log with one
  // line per 15 s; the line is written when the failure starts.
  reports_this_poll_.insert(text);
  if (!reports_last_poll_.contains(text)) ctx_.logs.WriteErrorLog(text);
  WriteGSMLog("Thread(" + std::to_string(poll_count_) + ") - " + text);
  if (code == kModemNotAnswering) reset_advice_ = true;
}

void GsmLink::PollFinishedStep() {
  ctx_.ui.SetTitleVisible(true);
  ctx_.ui.SetLabel(std::string(gsm_text::kSignalLabel), "");
  WriteGSMLog("Running Thread " + std::to_string(poll_count_) + " - Synchronize(Finished)");
}

void GsmLink::PollThreadFinished() {
  poll_worker_->Join();
  poll_worker_.reset();
  PollEnded();
}

void GsmLink::PollEnded() {
  reports_last_poll_ = std::move(reports_this_poll_);
  reports_this_poll_.clear();
  if (!held_modem_ && (poll_had_connection_ || reconnecting_)) ScheduleReconnect();
  StartPolling();
  SetTestConnectionEnabled(true);
  WriteGSMLog("ThreadFinshed Thread " + std::to_string(poll_count_));
  WriteGSMLog(std::string(45, '='));
  ctx_.ui.SetTitle(VenueTitle());
  ctx_.ui.SetBusy(false);
  Changed();
}

}  // namespace zeb
