/*
 * Runs three blocking modem jobs that read an inbox, send a test SMS and delete chosen messages.
 * Each job puts a CloseOnExit on its stack before it touches the modem, applies the serial
 * settings, and then goes step by step, leaving at the first failed check. Progress and failures
 * go out through the hooks, and modem failures are worded by WorkerErrorText from the state the
 * modem still holds. Settings must be applied before the modem is checked, connected or used for
 * sending.
 */
#include "gsmtester/engine/modem_jobs.h"

#include <stdexcept>

#include "common/modem/modem_error_codes.h"
#include "common/text/date_format.h"
#include "gsmtester/engine/tester_texts.h"

namespace zeb {
namespace {

namespace texts = tester_texts;

// Anything other than "ME" counts as SIM, an empty string included; this only picks the wording of
// log lines.
bool Sim(const std::string& memory) { return memory != "ME"; }

// Closes the connection however a job leaves.
struct CloseOnExit {
  Modem& modem;
  ~CloseOnExit() {
    // The check skips the disconnect on paths that never connected or have already disconnected,
    // such as the catch in ReadInboxJob.
    if (modem.is_connected()) modem.disconnect();
  }
};

void Prepare(Modem& modem, const SerialSettings& working, const std::string& memory) {
  modem.set_serial_settings(working);
  modem.set_message_memory(memory);
}

bool ReadyOrReport(Modem& modem, JobHooks& hooks) {
  if (modem.check_ready(0, kModemAppName) == 0) return true;
  hooks.Error(WorkerErrorText(modem));
  return false;
}

bool Connect(Modem& modem, JobHooks& hooks) {
  hooks.Line(std::string(texts::kTryingToConnect));
  if (!modem.connect()) {
    hooks.Line(std::string(texts::kCouldNotConnect));
    // Only these two causes also go to Error; for any other failure the log line above is the
    // whole report.
    if (modem.error_code() == kModemPinRequired || modem.error_code() == kModemPortInUse) {
      hooks.Error(WorkerErrorText(modem));
    }
    return false;
  }
  hooks.Line(std::string(texts::kConnected));
  return true;
}

// A negative signal is shown as 0, so -1 gives 0 and 42 stays 42.
int Percent(int signal) { return signal < 0 ? 0 : signal; }

}  // namespace

std::string WorkerErrorText(Modem& modem) {
  // A PIN request gets its fixed text, without the code, description or modem names used for the
  // other errors.
  if (modem.error_code() == kModemPinRequired) return std::string(texts::kPinCode);
  return "Error (" + std::to_string(modem.error_code()) + "): " + modem.error_description() + " - " +
         modem.manufacturer() + " " + modem.model() + std::string(texts::kThreadConnect);
}

void ReadInboxJob(Modem& modem, const SerialSettings& working, const std::string& memory, JobHooks& hooks) {
  CloseOnExit close{modem};
  try {
    Prepare(modem, working, memory);
    if (!ReadyOrReport(modem, hooks) || !Connect(modem, hooks)) return;
    modem.manufacturer();
    modem.model();
    modem.smsc();
    modem.imei();
    hooks.Signal(Percent(modem.signal_strength()));
    if (!modem.open_inbox(2)) {
      hooks.Line(std::string(Sim(memory) ? texts::kCouldNotOpenSim : texts::kCouldNotOpenDevice));
      return;
    }
    hooks.Line(std::string(Sim(memory) ? texts::kOpenedSim : texts::kOpenedDevice));
    if (!modem.read_inbox()) {
      hooks.Error(WorkerErrorText(modem));
      return;
    }
    // Positions run from 1 to count inclusive, not from 0.
    const int count = modem.inbox_count();
    if (count == 0) {
      hooks.Line(std::string(Sim(memory) ? texts::kNoMessageSim : texts::kNoMessageDevice));
    } else {
      hooks.Line(std::to_string(count) + std::string(texts::kMessagesFound));
      for (int position = 1; position <= count; ++position) {
        const InboxItem& item = modem.inbox_item(position);
        InboxRow row{.position = position,
                     .from = item.phone,
                     .message = item.text,
                     .time = FormatDateTime("dd/mm/yyyy hh:nn:ss", item.time),
                     .locations = item.locations};
        // A row lacking sender, text or time is dropped but keeps its number: of three messages
        // with the second one blank, rows 1 and 3 are sent while the log says 3.
        if (!row.from.empty() && !row.message.empty() && !row.time.empty()) hooks.Row(row);
      }
    }
    hooks.Signal(Percent(modem.signal_strength()));
  } catch (const std::out_of_range& e) {
    modem.disconnect();
    hooks.Error(e.what());
  }
  // Reached after a full read and after the catch, but not from the early returns. On a normal
  // read the connection is still open here and closes when the function ends.
  hooks.Line(std::string(texts::kDisconnecting));
}

void SendTestSmsJob(Modem& modem, const SerialSettings& working, const std::string& number, const std::string& text,
                    JobHooks& hooks) {
  CloseOnExit close{modem};
  modem.set_serial_settings(working);
  hooks.Line(std::string(texts::kTryingToSend));
  modem.send_text(number, text, 0);
  // Success is judged by this check after the send; if it fails, the error is reported and neither
  // success text appears.
  if (!ReadyOrReport(modem, hooks)) return;
  hooks.Notice(std::string(texts::kMessageSent));
  hooks.Line(std::string(texts::kSmsSent));
}

void DeleteMessagesJob(Modem& modem, const SerialSettings& working, const std::string& memory,
                       const std::vector<InboxRow>& rows, JobHooks& hooks) {
  CloseOnExit close{modem};
  Prepare(modem, working, memory);
  if (!Connect(modem, hooks)) return;
  if (!modem.open_inbox(2)) {
    hooks.Line(std::string(Sim(memory) ? texts::kCouldNotOpenSim : texts::kCouldNotOpenDevice));
    return;
  }
  hooks.Line(std::string(texts::kTryingToDelete));
  for (const InboxRow& row : rows) {
    if (!modem.delete_locations(row.locations)) {
      // The first failure ends the job: rows before it are already deleted, and later ones are not
      // attempted.
      hooks.Error(WorkerErrorText(modem));
      return;
    }
  }
  hooks.Line(std::string(texts::kSmsDeleted));
}

}  // namespace zeb
