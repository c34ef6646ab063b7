// TGetTxtMsg, the inbox poller's worker: takes the console's held modem
// connection (or opens a fresh modem when none is held), reads the SIM
// store and then the device store, hands every message to the loop thread
// as it is read, deletes exactly the messages it has read (unless in test
// mode), logging every delete the modem refuses, hands the connection back
// when it is still sound, and ends. Messages that arrive after it has read
// a store stay for the next poll.
//
// RunGetTxtMsg runs on the worker thread; the steps run on the loop thread,
// one at a time, while the worker waits.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/modem/modem.h"
#include "common/modem/serial_settings.h"
#include "console/gsm/modem_status.h"
#include "common/loop/hand_over_worker.h"

namespace zeb {

// What the poll worker is created with: a copy of what it needs, taken on
// the loop thread when the poll starts.
struct PollJob {
  std::shared_ptr<Modem> held;  // the held connection; null: one is made
  bool notices_on = false;      // the held connection gives new-message notices
  ModemFactory make_modem;
  SerialSettings serial;
  bool test_mode = false;  // leave read messages on the modem
  // Entered when the SIM asks for its PIN (sim_pin.h).
  std::optional<std::string> pin;
};

// The hand-over steps, run on the loop thread.
struct PollSteps {
  // One message: sender, text and time text, all non-empty, and the
  // multi-part reference of a message joined from parts (InboxItem's
  // concat_key; empty for a single SMS); signal is the strength read at
  // connection (negative = unknown). False: it was not kept, and stays on
  // the modem for the next poll.
  std::function<bool(const std::string& sender, const std::string& text, const std::string& time_text,
                     const std::string& reference, int signal)>
      process_message;
  // After connecting: the signal and whether the modem is on a network
  // (nullopt: it cannot tell).
  std::function<void(int signal, std::optional<bool> network)> check_gsm_device;
  // A multi-part SMS, before it goes to process_message: false drops it (a
  // late part of a message already stored); it is deleted all the same.
  std::function<bool(const InboxItem& item)> admit_parts;
  // The modem was not ready or did not connect.
  std::function<void(const ModemObservation& seen)> modem_failed;
  // After the deletes of one memory ("SM" or "ME"): how many of the
  // messages read from it left the modem.
  std::function<void(const std::string& memory, int deleted, int read)> deleted;
  std::function<void(const std::string& context, int code, const std::string& description)> error_report;
  // After the reads and deletes: the SIM's store as the modem counts it,
  // and whether deleting what was read was tried and refused.
  std::function<void(std::optional<SimStore> sim, bool deletes_tried, bool deletes_refused)> store_checked;
  // Both stores were read to their end: every SMS the modem holds was
  // handed over in this poll. Optional.
  std::function<void()> read_whole;
  std::function<void()> finished;
  // The SIM asked for its PIN and was given job.pin: whether it took it.
  std::function<void(const std::string& pin, bool taken)> pin_tried;
  // The connection, still sound, back to be held: whether it gives
  // new-message notices, and how many came during the poll.
  std::function<void(std::shared_ptr<Modem> modem, bool notices_on, int notices)> keep;
};

void RunGetTxtMsg(PollJob job, const PollSteps& steps, HandOverWorker::Channel& channel);

// How the poller cleans the sender and text the modem gives: every line
// feed removed, then blanks and control characters trimmed at both ends.
std::string CleanModemField(std::string_view text);

// The time text handed over: short date and long time.
std::string ModemTimeText(WallTime time);

}  // namespace zeb
