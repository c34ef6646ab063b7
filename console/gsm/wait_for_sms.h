// The idle listener: while no poll, send or test needs the modem, this
// worker keeps the held connection listening for the device's new-message
// notices, so an SMS is read as soon as the device has stored it instead of
// at the next poll. It ends at the first notice, when the line is lost, or
// when the console asks for the modem (stop), and hands the connection back
// in its one hand-over step.
//
// Asked to (check), it checks on the modem between two listens: the SIM's
// PIN state, the signal and the network, handed over at once. A modem that
// does not answer the check ends the listener as a lost line.
//
// It is a modem worker like the poller and the sender: it alone uses the
// modem while it runs, and the link starts no other worker until it has
// ended. RunWaitForSMS runs on the worker thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "common/modem/modem.h"
#include "common/loop/hand_over_worker.h"

namespace zeb {

struct ListenJob {
  std::shared_ptr<Modem> modem;  // connected, notices on
  // Set on the loop thread when the modem is wanted; seen within one slice.
  std::shared_ptr<std::atomic<bool>> stop;
  // Set on the loop thread when the modem is due a check; cleared here.
  std::shared_ptr<std::atomic<bool>> check;
};

struct ListenSteps {
  // The connection back, and why the listener ended (kQuiet: it was stopped).
  std::function<void(std::shared_ptr<Modem> modem, Modem::LineState why)> ended;
  // A check the modem answered.
  std::function<void(int signal, std::optional<bool> network)> checked;
};

// How long one listen lasts before the stop flag is looked at again: the
// most a poll or a send waits for the listener to let go.
inline constexpr Millis kListenSlice{100};

void RunWaitForSMS(ListenJob job, const ListenSteps& steps, HandOverWorker::Channel& channel);

}  // namespace zeb
