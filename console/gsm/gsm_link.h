// The GSM link on the console's side: the serial settings record the modem
// workers read, the poll timer `GetTxtTimer` with its worker `TGetTxtMsg`,
// the outgoing queue `SendMsgGrid` with `SendSMSTimer` and the sender
// `TSendSMS`, the sent list `SMSSentGrid` and the list of SMS that could
// not be sent, `ThreadFinished`, the end notice of every modem worker, and
// the modem's state as the workers last saw it. At most one modem worker runs at a time
// (the poller, the sender, the connection test or the idle listener),
// because they all share the serial port; the two timers check the worker
// references before they start one.
//
// The connection is held between the workers: the first poll connects, and
// each worker takes the held connection for its run and hands it back while
// it is sound. A connection that fails is dropped and made again, soon at
// first and then less often (ReconnectTimer). While no worker needs the
// modem, the idle listener waits on the held connection for the device's
// new-message notices; a notice has the inbox read at once, and notices
// that come during a read have it read once more. The poll timer stays as
// the fallback for a device without notices or a notice that got lost.
//
// A modem can hang a worker inside gammu far longer than the operator may
// wait to hear of it: every poll has a deadline per step, and the idle
// listener asks the modem something cheap (its PIN state, signal and
// network) every kIdleCheckInterval. A worker past its deadline is
// abandoned, "not answering" shows at once, and the port is opened afresh
// once the abandoned worker has let go of it (modem_watchdog.cpp).
//
// It is the console's SmsOutbox: QueueSMS is the one way to send an SMS.
// The queue is the table OutgoingSms (outgoing_queue.h): SMS go out in the
// order queued, a failed one is tried again with back-off, and the inbox is
// read between two sends, so a burst of replies never holds intake back.
//
// REQUIRES: loop thread for everything here; the workers reach the loop
// only through their hand-over steps.
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "common/loop/hand_over_worker.h"
#include "common/loop/timer.h"
#include "common/modem/modem.h"
#include "common/modem/serial_settings.h"
#include "console/core/console_context.h"
#include "console/core/processed_sms.h"
#include "console/gsm/gsm_send_queue.h"
#include "console/gsm/held_connection.h"
#include "console/gsm/message_timing.h"
#include "console/gsm/modem_loop.h"
#include "console/gsm/modem_status.h"
#include "console/gsm/modem_watchdog.h"
#include "console/gsm/sms_grid.h"
#include "console/gsm/split_sms_check.h"

namespace zeb {

// The intake's entry for one received SMS: sender as the modem gave it,
// text and the modem's time text. It answers whether the SMS was kept (one
// it could not keep, its transaction failed or the disk is full, stays on
// the modem and is read again at the next poll) and the screen message it
// became. An entry that answers only a bool tells no screen message; one
// that answers nothing keeps every SMS.
class ProcessMessageFn {
 public:
  ProcessMessageFn() = default;
  template <typename F>
    requires std::invocable<F&, const std::string&, const std::string&, const std::string&>
  ProcessMessageFn(F f) {  // NOLINT: a callable stands for it, as a std::function would
    using Answer = std::invoke_result_t<F&, const std::string&, const std::string&, const std::string&>;
    if constexpr (std::is_convertible_v<Answer, ProcessedSms>) {
      fn_ = std::move(f);
    } else if constexpr (std::is_convertible_v<Answer, bool>) {
      fn_ = [f = std::move(f)](const std::string& sender, const std::string& text, const std::string& time) mutable {
        return ProcessedSms{.kept = static_cast<bool>(f(sender, text, time))};
      };
    } else {
      fn_ = [f = std::move(f)](const std::string& sender, const std::string& text, const std::string& time) mutable {
        f(sender, text, time);
        return ProcessedSms{};
      };
    }
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  ProcessedSms operator()(const std::string& sender, const std::string& text, const std::string& time_text) const {
    return fn_(sender, text, time_text);
  }

 private:
  std::function<ProcessedSms(const std::string&, const std::string&, const std::string&)> fn_;
};

class GsmLink final : public SmsOutbox, public ModemLoop {
 public:
  GsmLink(ConsoleContext& ctx, ModemFactory make_modem, ProcessMessageFn process_message);
  ~GsmLink() override;
  GsmLink(const GsmLink&) = delete;
  GsmLink& operator=(const GsmLink&) = delete;

  // The intake's ProcessMessage; may be connected after construction.
  void set_process_message(ProcessMessageFn process_message) { process_message_ = std::move(process_message); }

  // Prize draws (voting): the sent step (the draw's winner is emptied) and
  // the end of every send (the draws' "Send SMS" buttons enabled again).
  void set_draw_hooks(std::function<void()> on_sms_sent, std::function<void()> on_send_finished) {
    send_.set_draw_hooks(std::move(on_sms_sent), std::move(on_send_finished));
  }

  // Every line written to the GSM log is also handed here (when GSMLog is
  // set); for a live view.
  void set_gsm_log_listener(std::function<void(const std::string&)> listener) {
    gsm_log_listener_ = std::move(listener);
  }

  // The serial settings record the workers read (ApplySerialSettings sets it).
  // Another port starts the modem's state afresh.
  const SerialSettings& serial() const override { return serial_; }
  void set_serial(SerialSettings serial);

  // The modem's state as the last poll or send found it (topic "modem").
  const ModemStatus& modem_status() const { return modem_status_; }

  // --- Polling ---
  Timer& GetTxtTimer() { return get_txt_timer_; }
  // Starts the poll timer when it is stopped (a running one keeps its phase).
  void StartPolling();
  void StopPolling() { get_txt_timer_.stop(); }
  bool polling_enabled() const { return get_txt_timer_.enabled(); }
  // One tick of GetTxtTimer.
  void GetTxtTimerTimer();
  bool poll_running() const { return poll_worker_ != nullptr; }
  int poll_count() const { return poll_count_; }

  // --- Sending (gsm_send_queue.h) ---
  // Writes the SMS into the durable queue (inside the caller's transaction,
  // when one is open). Throws DatabaseError when it cannot be written.
  void QueueSMS(const std::string& recipient, const std::string& text) override { send_.QueueSMS(recipient, text); }
  Timer& SendSMSTimer() { return send_.SendSMSTimer(); }
  void SendSMSTimerTimer() { send_.SendSMSTimerTimer(); }
  // Starts a sender for the oldest SMS that is due.
  void SendNextSMS() { send_.SendNextSMS(); }
  bool send_running() const { return send_.running(); }
  // The SMS still to be tried that have not failed yet, oldest first.
  SmsGrid SendMsgGrid() { return send_.SendMsgGrid(); }
  // The SMS the modem took this run (with SendSMS off: as if it had).
  const SmsGrid& SMSSentGrid() const { return send_.SMSSentGrid(); }
  // The SMS that failed and are not sent: waiting for their next try, or
  // given up; each with its last error and tries.
  SmsGrid SMSFailedGrid() { return send_.SMSFailedGrid(); }
  // SMS still to be sent (given-up ones not counted).
  int queue_count() { return send_.queue_count(); }
  // Next try of a failed SMS is due; stopped while none waits.
  Timer& RetryTimer() { return send_.RetryTimer(); }
  // The operator's buttons on an SMS not sent: try again now, or drop it.
  // False when the SMS is not there (sent or removed meanwhile) or, for
  // Remove, is being sent this moment.
  bool RetrySms(std::uint64_t id) { return send_.RetrySms(id); }
  bool RemoveSms(std::uint64_t id) { return send_.RemoveSms(id); }

  // --- Deadlines (the intervals are ModemLoop's) ---
  // A worker past its deadline still runs (stuck in the modem library) and
  // holds the port; nothing else opens it until it has ended.
  bool abandoned_worker_running() const { return abandoned_.running(); }
  // The idle listener was asked to check on the modem and has not answered.
  bool idle_check_outstanding() const { return held_.idle_check_outstanding(); }

  // --- The held connection (held_connection.h) ---
  // A new message is in the modem (a device's notice, the test phone): the
  // inbox is read at once, or as soon as the modem is free.
  void NewMessageNotice();
  // A sound connection is held between workers.
  bool connection_held() const { return held_.held(); }
  // The idle listener runs (it does not count as busy: it lets go of the
  // modem whenever a worker needs it).
  bool listening() const { return held_.listening(); }
  // Runs fn once the idle listener has let go of the modem (at once when
  // none listens); for workers started outside the link.
  void ClaimModem(std::function<void()> fn) { held_.ClaimModem(std::move(fn)); }
  // The held connection, for a worker's run; null when none is held.
  // REQUIRES: not listening() (ClaimModem first).
  std::shared_ptr<Modem> TakeHeldModem() { return held_.Take(); }
  // A worker's connection back after its run; held when it is still for
  // the port in use, otherwise closed.
  void KeepModem(std::shared_ptr<Modem> modem, bool notices_on) { held_.Keep(std::move(modem), notices_on); }
  bool held_notices_on() const { return held_.notices_on(); }
  // Next attempt after a lost connection; stopped while none is due.
  Timer& ReconnectTimer() { return held_.ReconnectTimer(); }
  // Another program has the port: the connection is closed and no poll or
  // send runs until it is taken back (then the inbox is read at once).
  // borrower names who has it, for the status line ("the bulk sender").
  void SetPortReleased(bool released, std::string borrower = {});
  bool port_released() const override { return port_released_; }

  // --- Shared ---
  // True while a poll, send or connection test runs, or an abandoned
  // worker still holds the port.
  bool modem_busy() const override {
    return poll_running() || send_running() || connection_test_running_ || abandoned_worker_running();
  }
  // The connection test's own worker counts as a modem worker.
  void set_connection_test_running(bool running);
  // "Test Connection" is disabled while a poll runs.
  bool test_connection_enabled() const { return test_connection_enabled_; }
  // Set by error 1034; cleared when the operator confirms the advice.
  bool reset_advice() const { return reset_advice_; }
  // Runs fn once no modem worker runs (at once when none does).
  void WhenModemIdle(std::function<void()> fn);

  // The end notice of a modem worker.
  void ThreadFinished(const HandOverWorker* worker) override;

  // After a render: the GSM log (when on) notes the messages now on screen.
  void NoteScreenRendered();

  // Writes to the GSM log (when GSMLog is set) and to the listener.
  void WriteGSMLog(const std::string& text) override;

  // At close: both timers stop and stay stopped; a running worker is left
  // to end on its own.
  void Close();

 private:
  // Poll hand-over steps.
  // False: the SMS was not kept and stays on the modem.
  bool PolledMessage(const std::string& sender, const std::string& text, const std::string& time_text, int signal);
  void CheckGSMDevice(int signal, std::optional<bool> network);
  void PollDeletedStep(const std::string& memory, int deleted, int read);
  void PollErrorReport(const std::string& context, int code, const std::string& description);
  void PollFinishedStep();

  // ModemLoop.
  const ModemFactory& modem_factory() const override { return make_modem_; }
  bool closed() const override { return closed_; }
  // The main loop, run whenever the modem may be free: a read that is due,
  // else a send that is due, else listening on the held connection.
  void ModemFreed() override;
  void Reconnect() override;
  void NoticeSeen() override;
  void ReadSoon() override { notice_pending_ = true; }
  void ModemObserved(const ModemObservation& seen) override;

  void ShowResetAdvice();
  void ShowSimFullAdvice();
  void StartPoll();
  void PollThreadFinished();
  void PollEnded();
  // Deadlines (modem_watchdog.cpp).
  void PollOverdue();
  void SetTestConnectionEnabled(bool enabled);
  void RunIdleTasks();
  void Changed();
  std::string VenueTitle() const;

  ConsoleContext& ctx_;
  ModemFactory make_modem_;
  ProcessMessageFn process_message_;
  std::function<void(const std::string&)> gsm_log_listener_;
  SerialSettings serial_;

  Timer get_txt_timer_;
  std::unique_ptr<HandOverWorker> poll_worker_;
  AbandonedWorkers abandoned_;
  HeldConnection held_{ctx_, *this, abandoned_};
  bool notice_pending_ = false;  // a read is due as soon as the modem is free
  bool poll_wanted_ = false;     // a poll tick came while the listener ran
  bool poll_had_connection_ = false;
  bool port_released_ = false;
  SplitSmsCheck parts_check_{ctx_};
  MessageTiming timing_;
  GsmSendQueue send_{ctx_, *this, held_};
  std::weak_ptr<Modem> working_modem_;  // of the running poll
  bool connection_test_running_ = false;
  bool closed_ = false;
  int poll_count_ = 0;
  bool reset_advice_ = false;
  bool reset_advice_shown_ = false;  // waiting for the operator's OK
  bool sim_full_advised_ = false;    // once per time the SIM fills
  bool test_connection_enabled_ = true;
  ModemStatus modem_status_;
  // Error reports of the running poll and of the one before: a report the
  // last poll made too is not written to the error log again.
  std::set<std::string> reports_this_poll_, reports_last_poll_;
  std::vector<std::function<void()>> idle_tasks_;
  // Lets callbacks held elsewhere (a pending message box) see that the link has gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace zeb
