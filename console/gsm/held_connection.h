// The connection to the modem that the GSM link holds between its workers.
// The first poll makes it; each worker takes it for its run and hands it
// back while it is sound. One that fails is dropped and made again, soon at
// first and then less often (ReconnectTimer). While no worker needs the
// modem, the idle listener (wait_for_sms.h) waits on it for the device's
// new-message notices and, every kIdleCheckInterval, asks the modem
// something cheap; a check left unanswered past its deadline abandons the
// listener and shows "not answering" at once.
//
// REQUIRES: loop thread for everything here; the listener reaches the loop
// only through its hand-over steps.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/loop/hand_over_worker.h"
#include "common/loop/timer.h"
#include "common/modem/modem.h"
#include "console/core/console_context.h"
#include "console/gsm/modem_loop.h"
#include "console/gsm/modem_watchdog.h"

namespace zeb {

class HeldConnection {
 public:
  HeldConnection(ConsoleContext& ctx, ModemLoop& loop, AbandonedWorkers& abandoned);
  HeldConnection(const HeldConnection&) = delete;
  HeldConnection& operator=(const HeldConnection&) = delete;

  // --- Handing it between the workers ---
  // A sound connection is held.
  bool held() const { return modem_ != nullptr; }
  // The held connection gives new-message notices.
  bool notices_on() const { return notices_on_; }
  // The held connection, for a worker's run; null when none is held.
  // REQUIRES: not listening() (ClaimModem first).
  std::shared_ptr<Modem> Take();
  // A worker's connection back after its run; held when it is still for
  // the settings in use, otherwise closed.
  void Keep(std::shared_ptr<Modem> modem, bool notices_on);
  // Closes the held connection.
  void Drop();

  // --- The idle listener ---
  bool listening() const { return listener_ != nullptr; }
  const HandOverWorker* listener() const { return listener_.get(); }
  // Starts it when a connection with notices is held and no worker runs.
  void StartListening();
  // Asks it to let go of the modem; its end notice follows within a moment.
  void StopListening();
  // Runs fn once the listener has let go of the modem (at once when none
  // listens).
  void ClaimModem(std::function<void()> fn);
  // Runs the claims that waited for the listener to let go.
  void GrantClaims();
  // The listener's end notice.
  void ListenThreadFinished();
  // The listener was asked to check on the modem and has not answered.
  bool idle_check_outstanding() const { return check_outstanding_; }

  // --- Making it again ---
  Timer& ReconnectTimer() { return reconnect_timer_; }
  // A connection was lost and is not made again yet.
  bool reconnecting() const { return reconnecting_; }
  // The next attempt, a while from now.
  void ScheduleReconnect();
  // False while an abandoned worker holds the port; the reconnect timer
  // then looks again in a second.
  bool PortFreeOfAbandoned();

  // Other settings: the connection is dropped, the listener stopped, and
  // the next attempt starts from the first delay.
  void Reset();
  // The port is let go for another program: the connection is closed and
  // no attempt follows; a listener still running lets go when it ends.
  void LetGoOfPort();
  // At close: as LetGoOfPort, and the listener's checks end.
  void Close();

 private:
  void ListenEnded(std::shared_ptr<Modem> modem, Modem::LineState why, bool notices_on);
  void ReconnectTimerTimer();
  // The listener's deadline.
  void StartIdleChecks();
  void IdleCheckTimerTimer();
  void IdleChecked(int signal, std::optional<bool> network);
  void ListenOverdue();

  ConsoleContext& ctx_;
  ModemLoop& loop_;
  AbandonedWorkers& abandoned_;
  std::shared_ptr<Modem> modem_;
  bool notices_on_ = false;
  bool reconnecting_ = false;
  Millis reconnect_delay_ = ModemLoop::kFirstReconnectDelay;
  Timer reconnect_timer_;
  std::unique_ptr<HandOverWorker> listener_;
  std::weak_ptr<Modem> listening_modem_;
  std::shared_ptr<std::atomic<bool>> listen_stop_;
  std::shared_ptr<std::atomic<bool>> listen_check_;  // the listener is asked to check the modem
  std::vector<std::function<void()>> claims_;        // waiting for the listener to let go
  Timer idle_check_timer_;
  bool check_outstanding_ = false;
  SteadyTime check_asked_{}, last_checked_{};
};

}  // namespace zeb
