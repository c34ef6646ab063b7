#include "console/gsm/get_txt_msg.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "common/modem/modem_error_codes.h"
#include "common/text/date_format.h"
#include "console/gsm/gsm_texts.h"

namespace zeb {
namespace {

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trim(std::string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Disconnects the modem however the worker leaves, unless it went back to
// be held.
struct DisconnectOnExit {
  std::shared_ptr<Modem>& modem;
  ~DisconnectOnExit() {
    if (modem && modem->is_connected()) modem->disconnect();
  }
};

struct Memory {
  const char* name;
  std::string_view inbox_context;
  std::string_view delete_context;
};
constexpr Memory kMemories[] = {{"SM", gsm_text::kSimInboxContext, gsm_text::kSimDeleteContext},
                                {"ME", gsm_text::kDeviceInboxContext, gsm_text::kDeviceDeleteContext}};

class PollRun {
 public:
  PollRun(PollJob job, const PollSteps& steps, HandOverWorker::Channel& channel)
      : job_(std::move(job)), steps_(steps), channel_(channel) {}

  void Run() {
    DisconnectOnExit disconnect{modem_};
    try {
      if (!Poll()) return;  // not ready: nothing is handed over
      channel_.HandOver(steps_.finished);
      GiveBack();
    } catch (const WorkerAbandoned&) {
      throw;
    } catch (const std::exception& e) {
      RaisedError(e.what());
    } catch (...) {
      RaisedError("unknown error");
    }
  }

 private:
  // False when the modem was not ready (the poll ends silently).
  bool Poll() {
    modem_ = std::move(job_.held);
    if (!modem_) {
      modem_ = job_.make_modem();
      modem_->set_serial_settings(job_.serial);
    }
    const bool fresh = !modem_->is_connected();
    if (modem_->check_ready(0, kModemAppName) != 0) {
      if (modem_->is_connected()) modem_->disconnect();
      Failed(/*reported=*/false);
      return false;
    }
    if (!modem_->connect() && !PinGiven()) {
      Failed(/*reported=*/true);
      Report(std::string(gsm_text::kConnectContext), modem_->error_code(), modem_->error_description());
      return true;
    }
    // Notices are asked for before the first read of a connection, so
    // nothing stored after that read goes unannounced.
    notices_on_ = (!fresh && job_.notices_on) || modem_->enable_new_message_notices();
    imei_ = modem_->imei();
    manufacturer_ = modem_->manufacturer();
    model_ = modem_->model();
    signal_ = modem_->signal_strength();
    const std::optional<bool> network = modem_->network_registered();
    channel_.HandOver([&] { steps_.check_gsm_device(signal_, network); });
    // What the notices announced is in the stores; only SMS a device put
    // on the line unstored come this way.
    modem_->take_new_message_notices();
    for (const InboxItem& item : modem_->take_delivered()) HandOverItem(item);
    bool whole = true;
    for (const Memory& memory : kMemories) whole = ReadMemory(memory) && whole;
    if (whole && steps_.read_whole) channel_.HandOver([&] { steps_.read_whole(); });
    // Counted after the deletes: a SIM that is still full cannot take more.
    const std::optional<SimStore> sim = modem_->sim_store();
    channel_.HandOver([&] { steps_.store_checked(sim, deletes_tried_, deletes_refused_); });
    return true;
  }

  // A SIM that asks for its PIN is given the one the job carries, once.
  bool PinGiven() {
    if (modem_->error_code() != kModemPinRequired || !job_.pin) return false;
    const bool taken = modem_->enter_pin(*job_.pin);
    // A line that failed meanwhile says nothing of the PIN: tried again later.
    if (!taken && modem_->error_code() != kModemPinRefused) return false;
    channel_.HandOver([&] { steps_.pin_tried(*job_.pin, taken); });
    return taken;
  }

  // A connection whose line did not fail goes back to be held.
  void GiveBack() {
    if (!modem_ || !modem_->is_connected() || line_failed_) return;
    const int notices = modem_->take_new_message_notices();
    std::shared_ptr<Modem> modem = std::move(modem_);
    try {
      channel_.HandOver([&] { steps_.keep(std::move(modem), notices_on_, notices); });
    } catch (...) {
      if (modem) modem_ = std::move(modem);  // not taken: it is disconnected here
      throw;
    }
  }

  // False when the intake could not keep it: it is not deleted.
  bool HandOverItem(const InboxItem& item) {
    const std::string sender = CleanModemField(item.phone);
    const std::string text = CleanModemField(item.text);
    const std::string time_text = ModemTimeText(item.time);
    if (sender.empty() || text.empty() || time_text.empty()) return true;
    bool admitted = true;
    if (!item.concat_key.empty()) channel_.HandOver([&] { admitted = steps_.admit_parts(item); });
    bool kept = true;
    if (admitted) {
      channel_.HandOver([&] { kept = steps_.process_message(sender, text, time_text, item.concat_key, signal_); });
    }
    return kept;
  }

  // False when the store could not be read to its end.
  bool ReadMemory(const Memory& memory) {
    modem_->set_message_memory(memory.name);
    if (!modem_->open_inbox(2)) {
      Report(MemoryContext(memory.inbox_context), modem_->error_code(), modem_->error_description());
      return false;
    }
    // Each message is handed over as it is read and only where it lies is
    // kept, so a full store needs no more memory than an empty one.
    std::vector<std::vector<SmsLocation>> read;
    const bool complete = modem_->read_inbox_each([&](const InboxItem& item) {
      if (HandOverItem(item)) read.push_back(item.locations);
    });
    // A store that could not be read to its end stays whole on the modem;
    // what was handed over already comes again and the intake drops it.
    if (!complete) return false;
    if (job_.test_mode) return true;
    // Exactly what was read leaves the modem; a message that arrived since
    // the read stays for the next poll.
    int deleted = 0;
    for (const std::vector<SmsLocation>& locations : read) {
      if (modem_->delete_locations(locations)) {
        ++deleted;
      } else {
        if (memory.name == std::string_view("SM")) deletes_refused_ = true;
        Report(MemoryContext(memory.delete_context), modem_->error_code(), modem_->error_description());
      }
      // Many deletes take a while: the loop hears the worker is alive.
      if ((deleted + 1) % kDeletesPerHeartbeat == 0) channel_.HandOver([] {});
    }
    if (!read.empty() && memory.name == std::string_view("SM")) deletes_tried_ = true;
    if (!read.empty()) {
      channel_.HandOver([&] { steps_.deleted(memory.name, deleted, static_cast<int>(read.size())); });
    }
    return true;
  }

  std::string MemoryContext(std::string_view prefix) const {
    return std::string(prefix) + manufacturer_ + " " + model_ + ") ";
  }

  void Failed(bool reported) {
    const ModemObservation seen = ObservedFailure(modem_->error_code(), modem_->error_description(), reported);
    channel_.HandOver([&] { steps_.modem_failed(seen); });
  }

  void Report(std::string context, int code, std::string description) {
    // A store the SIM refuses leaves the line sound; a device that stopped
    // answering does not.
    if (code == kModemNotAnswering) line_failed_ = true;
    last_code_ = code;
    last_description_ = description;
    channel_.HandOver([&] { steps_.error_report(context, code, description); });
  }

  void RaisedError(const std::string& what) {
    if (modem_ && modem_->is_connected()) modem_->disconnect();
    // A raised error carries its own text; the code and description are
    // those of the last earlier report.
    const int code = last_code_;
    const std::string description = last_description_;
    Report(std::string(gsm_text::kThreadErrorContext) + what, code, description);
  }

  PollJob job_;
  const PollSteps& steps_;
  HandOverWorker::Channel& channel_;
  std::shared_ptr<Modem> modem_;
  static constexpr int kDeletesPerHeartbeat = 20;

  bool notices_on_ = false;
  bool deletes_tried_ = false;
  bool deletes_refused_ = false;
  bool line_failed_ = false;  // the device stopped answering: the connection is not held
  std::string imei_, manufacturer_, model_;
  int signal_ = -1;
  int last_code_ = 0;
  std::string last_description_;
};

}  // namespace

std::string CleanModemField(std::string_view text) {
  std::string joined;
  joined.reserve(text.size());
  std::copy_if(text.begin(), text.end(), std::back_inserter(joined), [](char c) { return c != '\n'; });
  return Trim(joined);
}

std::string ModemTimeText(WallTime time) { return Trim(FormatShortDate(time) + " " + FormatLongTime(time)); }

void RunGetTxtMsg(PollJob job, const PollSteps& steps, HandOverWorker::Channel& channel) {
  PollRun(std::move(job), steps, channel).Run();
}

}  // namespace zeb
