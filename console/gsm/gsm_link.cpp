#include "console/gsm/gsm_link.h"

#include "console/gsm/gsm_texts.h"

namespace zeb {

GsmLink::GsmLink(ConsoleContext& ctx, ModemFactory make_modem, ProcessMessageFn process_message)
    : ctx_(ctx),
      make_modem_(std::move(make_modem)),
      poll_(ctx, *this, held_, abandoned_, std::move(process_message)) {}

GsmLink::~GsmLink() { Close(); }

// --- The loop ---

void GsmLink::ThreadFinished(const HandOverWorker* worker) {
  if (worker != nullptr && worker == held_.listener()) {
    held_.ListenThreadFinished();
    ModemFreed();
    return;
  }
  poll_.ShowResetAdvice();
  if (worker != nullptr && worker == poll_.worker()) {
    poll_.PollThreadFinished();
  } else if (worker != nullptr && worker == send_.worker()) {
    send_.SendThreadFinished();
  }
  ModemFreed();
}

void GsmLink::ModemFreed() {
  RunIdleTasks();
  // A claim may come from a worker that is marked running already (the
  // connection test): claims wait only for the workers of the link.
  if (closed_ || port_released_ || listening() || poll_running() || send_running()) return;
  held_.GrantClaims();
  if (modem_busy() || listening()) return;

  // Receive: a read that is due goes before the next send, so SMS queued in
  // a burst never hold intake back. With polling off (not set up, or
  // closing) a notice waits for it.
  if (poll_.read_due() && polling_enabled()) {
    poll_.Start();
    return;
  }
  // Send the oldest SMS that is due.
  if (send_.SendDue()) send_.SendNextSMS();
  if (modem_busy() || listening()) return;
  // Sleep: listen on the held connection for the next notice.
  held_.StartListening();
}

void GsmLink::NewMessageNotice() {
  poll_.NoticeSeen();
  ReadWhenFree();
}

void GsmLink::ReadWhenFree() {
  if (listening()) {
    held_.StopListening();
  } else {
    ModemFreed();
  }
}

void GsmLink::Reconnect() {
  if (closed_ || port_released_ || !polling_enabled()) return;
  if (modem_busy() || listening()) return;
  poll_.Start();
}

void GsmLink::SetPortReleased(bool released, std::string borrower) {
  if (released == port_released_) return;
  port_released_ = released;
  if (released && borrower.empty()) borrower = "another program of ZEB Variro";
  if (modem_status_.SetLent(released ? std::move(borrower) : "", ctx_.loop.wall_now())) ctx_.notifier.Changed("modem");
  if (released) {
    WriteGSMLog("The port is let go for another program");
    held_.LetGoOfPort();
  } else {
    WriteGSMLog("The port is taken back");
    poll_.ReadSoon();
    ModemFreed();
  }
  ctx_.notifier.Changed("gsm");
}

void GsmLink::set_connection_test_running(bool running) {
  connection_test_running_ = running;
  ctx_.notifier.Changed("gsm");
  if (!running) ModemFreed();
}

void GsmLink::WhenModemIdle(std::function<void()> fn) {
  if (!modem_busy()) {
    fn();
    return;
  }
  idle_tasks_.push_back(std::move(fn));
}

void GsmLink::RunIdleTasks() {
  // The modem is checked again before each task, since a task may start a worker; the remaining
  // tasks then wait for the next call. Each task leaves the queue before it runs, so it may queue
  // another one.
  while (!modem_busy() && !idle_tasks_.empty()) {
    auto task = std::move(idle_tasks_.front());
    idle_tasks_.erase(idle_tasks_.begin());
    ctx_.Guarded("WhenModemIdle - ", task);
  }
}

void GsmLink::Close() {
  closed_ = true;
  poll_.StopPolling();
  send_.Stop();
  // The port is let go at once; a worker still running lets go of its
  // connection when it ends.
  held_.Close();
}

// --- Settings and the modem's state ---

void GsmLink::set_serial(SerialSettings serial) {
  if (serial == serial_) return;
  const bool other_port = serial.port != serial_.port;
  serial_ = std::move(serial);
  // The held connection is for the old settings; a worker's comes back to
  // be closed.
  held_.Reset();
  if (!other_port) return;
  modem_status_.Reset(serial_.port.empty() ? ModemState::NoPort : ModemState::Checking, ctx_.loop.wall_now());
  poll_.ForgetReports();
  ctx_.notifier.Changed("modem");
  // SMS kept from the last run wait for a port.
  send_.ScheduleSends();
}

void GsmLink::ModemObserved(const ModemObservation& seen) {
  const ModemState before = modem_status_.state();
  const int signal_before = modem_status_.signal();
  const std::string detail_before = modem_status_.detail();
  const bool changed = modem_status_.Observe(seen, ctx_.loop.wall_now());
  const ModemState now = modem_status_.state();
  if (changed && now == ModemState::Connected && IsModemFailure(before)) {
    ctx_.LogError(std::string(gsm_text::kModemStatePrefix) + std::string(gsm_text::kModemConnectedAgain));
  } else if (changed && IsModemFailure(now) && !(seen.reported && now == seen.state)) {
    // The worker logs nothing for a modem that is not ready, and nobody
    // else for a network or SIM gone bad; the change is logged here, once.
    ctx_.LogError(gsm_text::ModemStateLogText(ModemStateWords(now), modem_status_.detail()));
  }
  if (now == ModemState::SimFull) {
    ShowSimFullAdvice();
  } else if (changed) {
    sim_full_advised_ = false;
  }
  if (changed || modem_status_.signal() != signal_before || modem_status_.detail() != detail_before) {
    ctx_.notifier.Changed("modem");
  }
}

void GsmLink::ShowSimFullAdvice() {
  if (sim_full_advised_) return;
  sim_full_advised_ = true;
  ctx_.ui.ShowMessage(std::string(gsm_text::kSimFullAdvice), "warning", [] {});
}

void GsmLink::WriteGSMLog(const std::string& text) {
  if (!ctx_.logs.gsm_log_enabled()) return;
  ctx_.logs.WriteGSMLog(text);
  if (gsm_log_listener_) gsm_log_listener_(text);
}

}  // namespace zeb
