// What the parts of the GSM link (the poll, the send queue and the held
// connection) ask of the link that owns them, and the intervals and
// deadlines of its loop. GsmLink implements it; a part reaches the others
// only through it or through the held connection it is given.
//
// REQUIRES: loop thread for everything here.
#pragma once

#include <string>

#include "common/loop/event_loop.h"
#include "common/loop/hand_over_worker.h"
#include "common/modem/modem.h"
#include "common/modem/serial_settings.h"
#include "console/gsm/modem_status.h"

namespace zeb {

class ModemLoop {
 public:
  // GetTxtTimer: the first tick, then every tick after the first poll.
  static constexpr Millis kFirstPollInterval{5000};
  static constexpr Millis kPollInterval{15000};
  static constexpr Millis kSendInterval{4000};
  // The first wait before making a lost connection again; it doubles until
  // it reaches the poll interval, and the poll timer alone tries after that.
  static constexpr Millis kFirstReconnectDelay{1000};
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

  virtual ~ModemLoop() = default;

  // The serial settings record the workers are made with, and the way to
  // make a modem.
  virtual const SerialSettings& serial() const = 0;
  virtual const ModemFactory& modem_factory() const = 0;
  // The link is closing: no worker starts and no connection is held.
  virtual bool closed() const = 0;
  // Another program has the port.
  virtual bool port_released() const = 0;
  // A poll, send or connection test runs, or an abandoned worker holds the
  // port.
  virtual bool modem_busy() const = 0;
  // A send runs; the connection test runs.
  virtual bool sending() const = 0;
  virtual bool connection_test_running() const = 0;

  // The end notice of every modem worker.
  virtual void ThreadFinished(const HandOverWorker* worker) = 0;
  // The modem may be free: the loop's next step (a read, a send, or
  // listening on the held connection).
  virtual void ModemFreed() = 0;
  // A connection is wanted again: a poll makes it, when polling is on.
  virtual void Reconnect() = 0;
  // The device announced a new message: the inbox is read as soon as the
  // modem is free, and the message timed from now.
  virtual void NoticeSeen() = 0;
  // A read is due as soon as the modem is free (before the next send).
  virtual void ReadSoon() = 0;

  // What a worker saw of the modem, for the state shown.
  virtual void ModemObserved(const ModemObservation& seen) = 0;
  // Writes to the GSM log (when GSMLog is set) and to its listener.
  virtual void WriteGSMLog(const std::string& text) = 0;
};

}  // namespace zeb
