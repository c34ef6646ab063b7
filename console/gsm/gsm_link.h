// The GSM link on the console's side, the small object that owns its three
// parts and runs the modem loop:
//
//   - the poll (gsm_poll.h): GetTxtTimer and the inbox poller TGetTxtMsg;
//   - the send queue (gsm_send_queue.h): SendSMSTimer, the sender TSendSMS
//     and the durable queue, the table OutgoingSms;
//   - the held connection (held_connection.h): the modem connection kept
//     between the workers, the idle listener that waits on it for the
//     device's new-message notices, and reconnecting after it was lost.
//
// At most one modem worker runs at a time (the poller, the sender, the
// connection test or the idle listener), because they all share the serial
// port. Whenever one ends (ThreadFinished, the end notice of every modem
// worker) the loop takes its next step, as an SMS daemon's main loop does
// (ModemFreed): receive when a read is due, else send when an SMS is due,
// else listen on the held connection until the device announces a message.
// So a notice has the inbox read at once, the inbox is read between two
// sends, and a burst of replies never holds intake back; the poll timer
// stays as the fallback for a device without notices or a notice that got
// lost.
//
// The link also keeps the serial settings record the workers read and the
// modem's state as they last saw it. It is the console's SmsOutbox: QueueSMS
// is the one way to send an SMS.
//
// REQUIRES: loop thread for everything here; the workers reach the loop
// only through their hand-over steps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/loop/hand_over_worker.h"
#include "common/loop/timer.h"
#include "common/modem/modem.h"
#include "common/modem/serial_settings.h"
#include "console/core/console_context.h"
#include "console/gsm/gsm_poll.h"
#include "console/gsm/gsm_send_queue.h"
#include "console/gsm/held_connection.h"
#include "console/gsm/modem_loop.h"
#include "console/gsm/modem_status.h"
#include "console/gsm/modem_watchdog.h"
#include "console/gsm/process_message_fn.h"
#include "console/gsm/sms_grid.h"

namespace zeb {

class GsmLink final : public SmsOutbox, public ModemLoop {
 public:
  GsmLink(ConsoleContext& ctx, ModemFactory make_modem, ProcessMessageFn process_message);
  ~GsmLink() override;
  GsmLink(const GsmLink&) = delete;
  GsmLink& operator=(const GsmLink&) = delete;

  // The intake's ProcessMessage; may be connected after construction.
  void set_process_message(ProcessMessageFn process_message) { poll_.set_process_message(std::move(process_message)); }
  // After a poll that read both stores to their end (GsmPoll).
  void set_on_inbox_read(std::function<void(WallTime poll_started)> listener) {
    poll_.set_on_inbox_read(std::move(listener));
  }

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

  // --- Polling (gsm_poll.h) ---
  Timer& GetTxtTimer() { return poll_.GetTxtTimer(); }
  // Starts the poll timer when it is stopped (a running one keeps its phase).
  void StartPolling() { poll_.StartPolling(); }
  void StopPolling() { poll_.StopPolling(); }
  bool polling_enabled() const { return poll_.enabled(); }
  // One tick of GetTxtTimer.
  void GetTxtTimerTimer() { poll_.GetTxtTimerTimer(); }
  bool poll_running() const { return poll_.running(); }
  int poll_count() const { return poll_.poll_count(); }
  // After a render: the GSM log (when on) notes the messages now on screen.
  void NoteScreenRendered() { poll_.NoteScreenRendered(); }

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

  // --- The SIM's PIN (pin_entry.cpp) ---
  // The operator's PIN for a SIM that asks for it, tried at once; keep: the
  // console enters it itself from then on. Throws SimPinError.
  void EnterPin(std::string pin, bool keep);
  // Throws FileError.
  void ForgetPin();
  const SimPin& sim_pin() const { return poll_.sim_pin(); }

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
  // The idle listener was asked to check on the modem and has not answered.
  bool idle_check_outstanding() const { return held_.idle_check_outstanding(); }
  // Another program has the port: the connection is closed and no poll or
  // send runs until it is taken back (then the inbox is read at once).
  // borrower names who has it, for the status line ("the bulk sender").
  void SetPortReleased(bool released, std::string borrower = {});
  bool port_released() const override { return port_released_; }

  // --- Shared ---
  // A worker past its deadline still runs (stuck in the modem library) and
  // holds the port; nothing else opens it until it has ended.
  bool abandoned_worker_running() const { return abandoned_.running(); }
  // True while a poll, send or connection test runs, or an abandoned
  // worker still holds the port.
  bool modem_busy() const override {
    return poll_running() || send_running() || connection_test_running_ || abandoned_worker_running();
  }
  // The connection test's own worker counts as a modem worker.
  void set_connection_test_running(bool running);
  bool connection_test_running() const override { return connection_test_running_; }
  // "Test Connection" is disabled while a poll runs.
  bool test_connection_enabled() const { return poll_.test_connection_enabled(); }
  // Set by error 1034; cleared when the operator confirms the advice.
  bool reset_advice() const { return poll_.reset_advice(); }
  // Runs fn once no modem worker runs (at once when none does).
  void WhenModemIdle(std::function<void()> fn);

  // The end notice of a modem worker.
  void ThreadFinished(const HandOverWorker* worker) override;

  // Writes to the GSM log (when GSMLog is set) and to the listener.
  void WriteGSMLog(const std::string& text) override;

  // At close: both timers stop and stay stopped; a running worker is left
  // to end on its own.
  void Close();

 private:
  // ModemLoop.
  const ModemFactory& modem_factory() const override { return make_modem_; }
  bool closed() const override { return closed_; }
  bool sending() const override { return send_running(); }
  void ModemFreed() override;
  void Reconnect() override;
  void NoticeSeen() override { poll_.NoticeSeen(); }
  void ReadSoon() override { poll_.ReadSoon(); }
  void ModemObserved(const ModemObservation& seen) override;

  // A read due now: the listener gives the modem up for it, or it starts
  // at once when the modem is free.
  void ReadWhenFree();

  void ShowSimFullAdvice();
  void RunIdleTasks();

  ConsoleContext& ctx_;
  ModemFactory make_modem_;
  std::function<void(const std::string&)> gsm_log_listener_;
  SerialSettings serial_;
  AbandonedWorkers abandoned_;
  HeldConnection held_{ctx_, *this, abandoned_};
  GsmPoll poll_;
  GsmSendQueue send_{ctx_, *this, held_};
  bool port_released_ = false;
  bool connection_test_running_ = false;
  bool closed_ = false;
  bool sim_full_advised_ = false;  // once per time the SIM fills
  ModemStatus modem_status_;
  std::vector<std::function<void()>> idle_tasks_;
};

}  // namespace zeb
