// The receive side of the GSM link: GetTxtTimer and the inbox poller
// TGetTxtMsg (get_txt_msg.h), its hand-over steps and its end notice. A
// tick starts a poll unless one runs (it then only logs), a send or the
// connection test has the modem, or another program has the port; a tick
// while the idle listener waits has it let go, and the poll follows. A read
// is also due after a new-message notice and after each send; the link
// starts it as soon as the modem is free (ModemLoop::ModemFreed).
//
// Every poll has a deadline per step: a poll past it is abandoned, the
// modem shows "not answering" at once, and the port is opened afresh once
// the abandoned worker has let go of it. Each SMS handed over goes to the
// intake, and the GSM log times it to its row on screen.
//
// REQUIRES: loop thread for everything here; the poller reaches the loop
// only through its hand-over steps.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/loop/hand_over_worker.h"
#include "common/loop/timer.h"
#include "common/modem/modem.h"
#include "console/core/console_context.h"
#include "console/gsm/held_connection.h"
#include "console/gsm/message_timing.h"
#include "console/gsm/modem_loop.h"
#include "console/gsm/modem_watchdog.h"
#include "console/gsm/process_message_fn.h"
#include "console/gsm/sim_pin.h"
#include "console/gsm/split_sms_check.h"

namespace zeb {

class GsmPoll {
 public:
  GsmPoll(ConsoleContext& ctx, ModemLoop& loop, HeldConnection& held, AbandonedWorkers& abandoned,
          ProcessMessageFn process_message);
  GsmPoll(const GsmPoll&) = delete;
  GsmPoll& operator=(const GsmPoll&) = delete;

  // The intake's ProcessMessage; may be connected after construction.
  void set_process_message(ProcessMessageFn process_message) { process_message_ = std::move(process_message); }
  // After a poll that read both stores to their end: poll_started is when
  // it began, so every SMS the modem holds was handed over after it.
  void set_on_inbox_read(std::function<void(WallTime poll_started)> listener) {
    on_inbox_read_ = std::move(listener);
  }

  Timer& GetTxtTimer() { return get_txt_timer_; }
  // Starts the poll timer when it is stopped (a running one keeps its phase).
  void StartPolling();
  void StopPolling() { get_txt_timer_.stop(); }
  bool enabled() const { return get_txt_timer_.enabled(); }
  // One tick of GetTxtTimer.
  void GetTxtTimerTimer();
  // Starts a poll now.
  // REQUIRES: no modem worker runs and none listens.
  void Start();
  bool running() const { return worker_ != nullptr; }
  const HandOverWorker* worker() const { return worker_.get(); }
  int poll_count() const { return poll_count_; }
  // The poller's end notice.
  void PollThreadFinished();

  // A read is due as soon as the modem is free; a notice also times the
  // messages the read finds.
  void NoticeSeen();
  void ReadSoon() { read_due_ = true; }
  bool read_due() const { return read_due_; }

  // "Test Connection" is disabled while a poll runs.
  bool test_connection_enabled() const { return test_connection_enabled_; }
  // Set by error 1034; cleared when the operator confirms the advice.
  bool reset_advice() const { return reset_advice_; }
  // At a worker's end: the reset advice, once per occurrence, when set.
  void ShowResetAdvice();
  // Another port: error reports of the last poll are written again.
  void ForgetReports() { reports_last_poll_.clear(); }
  // After a render: the GSM log (when on) notes the messages now on screen.
  void NoteScreenRendered();

  // The PIN the poll gives a SIM that asks for it.
  SimPin& sim_pin() { return sim_pin_; }
  const SimPin& sim_pin() const { return sim_pin_; }

 private:
  // The poller's hand-over steps.
  // False: the SMS was not kept and stays on the modem.
  bool PolledMessage(const std::string& sender, const std::string& text, const std::string& time_text,
                     const std::string& reference, int signal);
  void CheckGSMDevice(int signal, std::optional<bool> network);
  void PollDeletedStep(const std::string& memory, int deleted, int read);
  void PollErrorReport(const std::string& context, int code, const std::string& description);
  void PollFinishedStep();
  void PinTried(const std::string& pin, bool taken);
  void PollOverdue();
  void PollEnded();
  void SetTestConnectionEnabled(bool enabled);

  ConsoleContext& ctx_;
  ModemLoop& loop_;
  HeldConnection& held_;
  AbandonedWorkers& abandoned_;
  ProcessMessageFn process_message_;
  std::function<void(WallTime)> on_inbox_read_;
  SimPin sim_pin_;
  Timer get_txt_timer_;
  std::unique_ptr<HandOverWorker> worker_;
  std::weak_ptr<Modem> working_modem_;
  int poll_count_ = 0;
  // A read is due as soon as the modem is free: a notice came, a tick came
  // while the listener or a send had the modem, a send ended.
  bool read_due_ = false;
  bool had_connection_ = false;  // the running poll began on a held connection
  SplitSmsCheck parts_check_;
  MessageTiming timing_;
  // Error reports of the running poll and of the one before: a report the
  // last poll made too is not written to the error log again.
  std::set<std::string> reports_this_poll_, reports_last_poll_;
  bool reset_advice_ = false;
  bool reset_advice_shown_ = false;  // waiting for the operator's OK
  bool test_connection_enabled_ = true;
  // Lets callbacks held elsewhere (a pending message box) see that the poll has gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace zeb
