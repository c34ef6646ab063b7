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
#include "console/gsm/message_timing.h"
#include "console/gsm/modem_status.h"
#include "console/gsm/outgoing_queue.h"
#include "console/gsm/sim_pin.h"
#include "console/gsm/sms_grid.h"
#include "console/gsm/split_sms_check.h"

namespace zeb {

// The intake's entry for one received SMS: sender as the modem gave it,
// text and the modem's time text. It answers whether the SMS was kept: one
// it could not keep (its transaction failed, the disk is full) stays on the
// modem and is read again at the next poll. An entry that answers nothing
// keeps every SMS.
class ProcessMessageFn {
 public:
  ProcessMessageFn() = default;
  template <typename F>
    requires std::invocable<F&, const std::string&, const std::string&, const std::string&>
  ProcessMessageFn(F f) {  // NOLINT: a callable stands for it, as a std::function would
    using Answer = std::invoke_result_t<F&, const std::string&, const std::string&, const std::string&>;
    if constexpr (std::is_convertible_v<Answer, bool>) {
      fn_ = std::move(f);
    } else {
      fn_ = [f = std::move(f)](const std::string& sender, const std::string& text, const std::string& time) mutable {
        f(sender, text, time);
        return true;
      };
    }
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool operator()(const std::string& sender, const std::string& text, const std::string& time_text) const {
    return fn_(sender, text, time_text);
  }

 private:
  std::function<bool(const std::string&, const std::string&, const std::string&)> fn_;
};

class GsmLink final : public SmsOutbox {
 public:
  static constexpr Millis kFirstPollInterval{5000};
  static constexpr Millis kPollInterval{15000};
  static constexpr Millis kSendInterval{4000};

  GsmLink(ConsoleContext& ctx, ModemFactory make_modem, ProcessMessageFn process_message);
  ~GsmLink() override;
  GsmLink(const GsmLink&) = delete;
  GsmLink& operator=(const GsmLink&) = delete;

  // The intake's ProcessMessage; may be connected after construction.
  void set_process_message(ProcessMessageFn process_message) { process_message_ = std::move(process_message); }

  // Prize draws (voting): the sent step (the draw's winner is emptied) and
  // the end of every send (the draws' "Send SMS" buttons enabled again).
  void set_draw_hooks(std::function<void()> on_sms_sent, std::function<void()> on_send_finished);

  // Every line written to the GSM log is also handed here (when GSMLog is
  // set); for a live view.
  void set_gsm_log_listener(std::function<void(const std::string&)> listener) {
    gsm_log_listener_ = std::move(listener);
  }

  // The serial settings record the workers read (ApplySerialSettings sets it).
  // Another port starts the modem's state afresh.
  const SerialSettings& serial() const { return serial_; }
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

  // --- Sending ---
  // Writes the SMS into the durable queue (inside the caller's transaction,
  // when one is open). Throws DatabaseError when it cannot be written.
  void QueueSMS(const std::string& recipient, const std::string& text) override;
  Timer& SendSMSTimer() { return send_sms_timer_; }
  void SendSMSTimerTimer();
  // Starts a sender for the oldest SMS that is due.
  void SendNextSMS();
  bool send_running() const { return send_worker_ != nullptr; }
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

  // --- The SIM's PIN (pin_entry.cpp) ---
  // The operator's PIN for a SIM that asks for it, tried at once; keep: the
  // console enters it itself from then on. Throws SimPinError.
  void EnterPin(std::string pin, bool keep);
  // Throws FileError.
  void ForgetPin();
  const SimPin& sim_pin() const { return sim_pin_; }

  // --- Deadlines ---
  // The longest a poll may go between two hand-over steps, and before its
  // first on a held connection (a few quick questions to a modem that
  // answered a moment ago): with the poll interval, a modem that stops
  // answering shows within 20 s.
  static constexpr Millis kPollStepDeadline{15000};
  static constexpr Millis kHeldPollFirstStepDeadline{5000};
  // The longest a send may take (a long SMS is several parts).
  static constexpr Millis kSendDeadline{120000};
  // How often the idle listener checks on the modem, and how long an
  // answer may take.
  static constexpr Millis kIdleCheckInterval{10000};
  static constexpr Millis kIdleCheckDeadline{5000};
  // A worker past its deadline still runs (stuck in the modem library) and
  // holds the port; nothing else opens it until it has ended.
  bool abandoned_worker_running() const;
  // The idle listener was asked to check on the modem and has not answered.
  bool idle_check_outstanding() const { return check_outstanding_; }

  // --- The held connection ---
  static constexpr Millis kFirstReconnectDelay{1000};
  // A new message is in the modem (a device's notice, the test phone): the
  // inbox is read at once, or as soon as the modem is free.
  void NewMessageNotice();
  // A sound connection is held between workers.
  bool connection_held() const { return held_modem_ != nullptr; }
  // The idle listener runs (it does not count as busy: it lets go of the
  // modem whenever a worker needs it).
  bool listening() const { return listen_worker_ != nullptr; }
  // Runs fn once the idle listener has let go of the modem (at once when
  // none listens); for workers started outside the link.
  void ClaimModem(std::function<void()> fn);
  // The held connection, for a worker's run; null when none is held.
  // REQUIRES: not listening() (ClaimModem first).
  std::shared_ptr<Modem> TakeHeldModem();
  // A worker's connection back after its run; held when it is still for
  // the port in use, otherwise closed.
  void KeepModem(std::shared_ptr<Modem> modem, bool notices_on);
  bool held_notices_on() const { return held_notices_; }
  // Next attempt after a lost connection; stopped while none is due.
  Timer& ReconnectTimer() { return reconnect_timer_; }
  // Another program has the port: the connection is closed and no poll or
  // send runs until it is taken back (then the inbox is read at once).
  // borrower names who has it, for the status line ("the bulk sender").
  void SetPortReleased(bool released, std::string borrower = {});
  bool port_released() const { return port_released_; }

  // --- Shared ---
  // True while a poll, send or connection test runs, or an abandoned
  // worker still holds the port.
  bool modem_busy() const {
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
  void ThreadFinished(const HandOverWorker* worker);

  // After a render: the GSM log (when on) notes the messages now on screen.
  void NoteScreenRendered();

  // Writes to the GSM log (when GSMLog is set) and to the listener.
  void WriteGSMLog(const std::string& text);

  // At close: both timers stop and stay stopped; a running worker is left
  // to end on its own.
  void Close();

 private:
  // Poll hand-over steps.
  // False: the SMS was not kept and stays on the modem.
  bool PolledMessage(const std::string& sender, const std::string& text, const std::string& time_text, int signal);
  void CheckGSMDevice(int signal, std::optional<bool> network);
  // The newest row of Messages, for the timings.
  std::optional<std::int64_t> NewestMessageId();
  void PollDeletedStep(const std::string& memory, int deleted, int read);
  void PollErrorReport(const std::string& context, int code, const std::string& description);
  void PollFinishedStep();
  void PinTried(const std::string& pin, bool taken);
  // Send hand-over steps.
  void SentStep();
  void SendFailed(const std::string& error_text);
  // After start: SMS a stop cut off during their send go again, logged.
  void RecoverQueue();
  // The send timer runs while an SMS is due; the retry timer waits for the
  // next one that is not.
  void ScheduleSends();
  bool SendDue();
  SmsGrid Queried(const std::function<SmsGrid()>& query);
  // What a worker saw when it opened the modem.
  void ModemObserved(const ModemObservation& seen);

  void ShowResetAdvice();
  void ShowSimFullAdvice();
  void StartPoll();
  void StartListening();
  void StopListening();
  void ListenEnded(std::shared_ptr<Modem> modem, Modem::LineState why, bool notices_on);
  void ListenThreadFinished();
  // After any worker: idle tasks and claims, then a read that waits or the
  // listener.
  void ModemFreed();
  void DropHeldModem();
  void ScheduleReconnect();
  void ReconnectTimerTimer();
  void PollThreadFinished();
  void PollEnded();
  void SendThreadFinished();
  // Deadlines (modem_watchdog.cpp).
  void PollOverdue();
  void SendOverdue();
  void ListenOverdue();
  void IdleCheckTimerTimer();
  void IdleChecked(int signal, std::optional<bool> network);
  void StartIdleChecks();
  void KeepAbandoned(HandOverWorker::EndedFlag ended);
  // False while an abandoned worker holds the port; the reconnect timer
  // then looks again in a second.
  bool PortFreeOfAbandoned();
  void SetTestConnectionEnabled(bool enabled);
  void RunIdleTasks();
  void Changed();
  std::string VenueTitle() const;

  ConsoleContext& ctx_;
  ModemFactory make_modem_;
  ProcessMessageFn process_message_;
  std::function<void()> on_sms_sent_, on_send_finished_;
  std::function<void(const std::string&)> gsm_log_listener_;
  SerialSettings serial_;

  Timer get_txt_timer_;
  Timer send_sms_timer_;
  std::unique_ptr<HandOverWorker> poll_worker_;
  std::unique_ptr<HandOverWorker> send_worker_;
  std::unique_ptr<HandOverWorker> listen_worker_;
  std::shared_ptr<std::atomic<bool>> listen_stop_;
  std::vector<std::function<void()>> claims_;  // waiting for the listener to let go
  std::shared_ptr<Modem> held_modem_;
  bool held_notices_ = false;
  bool notice_pending_ = false;  // a read is due as soon as the modem is free
  bool poll_wanted_ = false;     // a poll tick came while the listener ran
  bool poll_had_connection_ = false;
  bool reconnecting_ = false;
  bool port_released_ = false;
  SplitSmsCheck parts_check_{ctx_};
  SimPin sim_pin_{SimPin::default_file(ctx_.home.data())};
  MessageTiming timing_;  // a held connection was lost and is not back yet
  Millis reconnect_delay_ = kFirstReconnectDelay;
  Timer reconnect_timer_;
  Timer retry_timer_;
  OutgoingQueue queue_;
  Timer idle_check_timer_;
  std::shared_ptr<std::atomic<bool>> listen_check_;  // the listener is asked to check the modem
  bool check_outstanding_ = false;
  SteadyTime check_asked_{}, last_checked_{};
  std::vector<HandOverWorker::EndedFlag> abandoned_;
  std::weak_ptr<Modem> working_modem_;  // of the running poll or listener
  std::optional<SmsRow> sending_row_;  // the queue row the sender works on
  bool sending_outcome_ = false;       // it has gone to the sent or the failed list
  bool connection_test_running_ = false;
  bool closed_ = false;
  int poll_count_ = 0;
  bool reset_advice_ = false;
  bool reset_advice_shown_ = false;  // waiting for the operator's OK
  bool sim_full_advised_ = false;    // once per time the SIM fills
  bool test_connection_enabled_ = true;
  SmsGrid sms_sent_grid_;
  ModemStatus modem_status_;
  // Error reports of the running poll and of the one before: a report the
  // last poll made too is not written to the error log again.
  std::set<std::string> reports_this_poll_, reports_last_poll_;
  std::vector<std::function<void()>> idle_tasks_;
  // Lets callbacks held elsewhere (a pending message box) see that the link has gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace zeb
