/*
 * Keeps the window's state in one TesterView that is changed on the loop thread, while scans and
 * modem jobs run on a worker. Calls such as RunSetup and ChooseModem check their input, switch off
 * controls and start a job through StartJob. The job works on copies of the settings and reports
 * through Hooks, which hands each step to the loop. When it ends, JobEnded frees the worker,
 * switches controls back on and starts what follows: a read after a delete, or a waiting test SMS.
 * A set worker_ means busy, which keeps it to one job at a time.
 */
#include "gsmtester/engine/gsm_tester.h"

#include <algorithm>
#include <system_error>

#include "common/modem/serial_settings.h"
#include "common/settings/paths.h"
#include "common/settings/settings.h"
#include "gsmtester/engine/tester_texts.h"

namespace zeb {

namespace texts = tester_texts;
namespace fs = std::filesystem;

// What a job reports, handed from the worker to the loop.
class GsmTester::Hooks final : public ScanHooks, public JobHooks {
 public:
  Hooks(GsmTester& owner, HandOverWorker::Channel& channel) : owner_(owner), channel_(channel) {}

  // The scan's status lines go to the status bar, the jobs' to the memo.
  void Status(const std::string& text) override {
    Hand([&] { owner_.view_.status = text; });
  }
  void Progress(int value) override {
    Hand([&] { owner_.view_.progress = value; });
  }
  void PortDone(const std::string& line) override {
    Hand([&] { owner_.view_.modem_list.push_back(line); });
  }
  void ComponentError(const std::string& text) override {
    Hand([&] { owner_.alerts_.Add(Alerts::Kind::Error, std::string(texts::kScanTitle), text); });
  }

  void Line(const std::string& text) override {
    Hand([&] { owner_.Line(text); });
  }
  void Signal(int percent) override {
    Hand([&] {
      owner_.view_.signal_label = std::string(texts::kSignalStrength) + " (" + std::to_string(percent) + "%)";
      owner_.view_.progress = percent;
    });
  }
  void Row(const InboxRow& row) override {
    Hand([&] { owner_.view_.inbox.push_back(row); });
  }
  void Error(const std::string& text) override {
    Hand([&] { owner_.Error(std::string(texts::kWorkerTitle), text); });
  }
  void Notice(const std::string& text) override {
    Hand([&] { owner_.alerts_.Add(Alerts::Kind::Information, std::string(texts::kWorkerTitle), text); });
  }

  // With modems found, ListLines replaces the port lines that PortDone added during the scan. With
  // none found those lines stay in the list, and the empty found_ makes JobEnded leave the list
  // disabled.
  void Scanned(const ScanResult& result) {
    Hand([&] {
      owner_.found_ = result.modems;
      if (!result.modems.empty()) {
        owner_.view_.modem_list = result.ListLines();
        owner_.view_.note = texts::kSelectYourModem;
        owner_.view_.modem_list_enabled = true;
        owner_.view_.status = std::to_string(result.modems.size()) + std::string(texts::kModemsFound);
      } else if (!result.pin_locked) {
        owner_.view_.note.clear();
      }
    });
  }

 private:
  // Follows each step with the announcement of its change. The steps and this lambda capture by
  // reference, texts and rows included, so they are valid only while the hook call is still on the
  // worker's stack: HandOver must not return before the step has run.
  void Hand(const std::function<void()>& step) {
    channel_.HandOver([&] {
      step();
      owner_.Changed();
    });
  }
  GsmTester& owner_;
  HandOverWorker::Channel& channel_;
};

// The parameter is moved from here, so zebconf_ and error_log_ read options_.home. Members are
// initialised in the order of their declaration, so options_ has to stay declared before both in
// the header.
GsmTester::GsmTester(EventLoop& loop, GsmTesterOptions options, std::function<void()> changed)
    : loop_(loop),
      options_(std::move(options)),
      changed_(std::move(changed)),
      zebconf_(DataHome(options_.home).zebconf_ini()),
      error_log_(options_.home) {
  // A GSM modem speaks 8N1; the working default until a modem is chosen.
  view_.working = SerialSettings{"", 9600, 8, "N", "1"};
}

// worker_ is declared last and so is destroyed first, while the view, the alerts and the log that
// the job's steps write to still exist.
GsmTester::~GsmTester() = default;

void GsmTester::Start() {
  for (const fs::path& folder : {options_.home / "Logs", DataHome(options_.home).conf()}) {
    std::error_code error;
    // A folder that already exists is no error. The error_code overload does not throw, so a
    // failed creation reaches the caller as the runtime_error below, which names the folder.
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) throw std::runtime_error("Cannot create the folder " + folder.string());
  }
  view_.ports = options_.list_ports();
  Changed();
}

void GsmTester::RunSetup(const std::vector<std::string>& checked) {
  if (busy()) throw TesterInputError(std::string(texts::kBusy));
  std::vector<std::string> ports;
  // Walking the window's list instead of checked gives list order and ignores repeats: with ports
  // A, B, C and checked C, A, C the scan gets A, C.
  for (const std::string& port : view_.ports) {
    if (std::find(checked.begin(), checked.end(), port) != checked.end()) ports.push_back(port);
  }
  // Runs before the first change to the view, so a refused request leaves the window as it was.
  for (const std::string& port : checked) {
    if (std::find(view_.ports.begin(), view_.ports.end(), port) == view_.ports.end()) {
      throw TesterInputError(std::string(texts::kUnknownPort) + " (" + port + ")");
    }
  }
  view_.setup_enabled = false;
  view_.modem_list_enabled = false;
  view_.modem_list.clear();
  view_.note = texts::kPleaseWait;
  view_.scanning = true;
  found_.clear();
  // The job gets copies, so the worker never reads view_ or options_ while the loop thread may be
  // changing them.
  StartJob(Job::Scan, [this, ports, working = view_.working, factory = options_.modem_factory,
                       scan = options_.scan](Hooks& hooks) {
    hooks.Scanned(RunScan(ports, working, factory, scan, hooks));
  });
}

void GsmTester::ChooseModem(std::size_t index) {
  if (busy()) throw TesterInputError(std::string(texts::kBusy));
  if (index >= found_.size()) throw TesterInputError(std::string(texts::kNoSuchModem));
  const FoundModem& modem = found_[index];
  view_.modem_list_enabled = false;
  view_.setup_enabled = false;
  view_.note = texts::kTryingToReadNote;
  view_.status = texts::kTryingToReadStatus;
  const SerialSettings settings{modem.port, static_cast<int>(modem.baud_rate), modem.data_bits, modem.parity,
                                modem.stop_bits};
  // A failed save is logged and shown but does not end the call: the modem still becomes the
  // working one below, and its inbox is read.
  try {
    WriteSetting(zebconf_, setting::ModemSet, true);
    WriteSetting(zebconf_, setting::Manufacturer, modem.manufacturer);
    const SerialKeyTexts values = serial_key_texts(settings);
    WriteSerialSettingTexts(zebconf_,
                            {values.com_port, values.band_rate, values.data_bits, values.parity, values.stop_bits});
  } catch (const std::exception& e) {
    Error(std::string(texts::kWorkerTitle), std::string("The settings could not be saved: ") + e.what());
  }
  view_.working = settings;
  view_.modem_chosen = true;
  view_.progress = 0;
  // Both stay off until JobEnded sees the read finish.
  view_.delete_enabled = false;
  view_.memory_enabled = false;
  view_.inbox.clear();
  view_.log.clear();
  StartRead();
}

// Changes only the view. A job already running keeps the memory it copied at its start.
void GsmTester::SetMemory(const std::string& picker_item) {
  if (picker_item == "SIM") {
    view_.memory = "SM";
  } else if (picker_item == "Phone") {
    view_.memory = "ME";
  } else {
    throw TesterInputError(std::string(texts::kUnknownMemory));
  }
  Changed();
}

void GsmTester::SendTestSms(const std::string& number) {
  if (!view_.modem_chosen) throw TesterInputError(std::string(texts::kNoModemChosen));
  view_.modem_list_enabled = false;
  view_.setup_enabled = false;
  view_.delete_enabled = false;
  view_.memory_enabled = false;
  if (busy()) {
    // One number can wait at a time, and none while a send is running (send_enabled is false
    // then). If a read is running, the first request waits; a second one gets the warning and the
    // first number is kept.
    if (pending_send_ || !view_.send_enabled) {
      alerts_.Add(Alerts::Kind::Warning, std::string(texts::kWorkerTitle), std::string(texts::kCouldNotSend));
    } else {
      // Goes out when the running read or delete has finished.
      pending_send_ = number;
      view_.send_caption = texts::kSendingCaption;
    }
    Changed();
    return;
  }
  StartSend(number);
}

void GsmTester::DeleteMessages(const std::vector<int>& positions) {
  if (busy()) throw TesterInputError(std::string(texts::kBusy));
  std::vector<InboxRow> rows;
  // From the last row to the first.
  for (auto it = view_.inbox.rbegin(); it != view_.inbox.rend(); ++it) {
    // A position that is not in the inbox is ignored. With rows 1 to 4 and positions 1, 3, 9, the
    // job gets rows 3 and 1.
    if (std::find(positions.begin(), positions.end(), it->position) != positions.end()) rows.push_back(*it);
  }
  view_.delete_enabled = false;
  view_.memory_enabled = false;
  view_.log.clear();
  // Nothing matched, so no job starts and JobEnded will not run; the two controls have to be
  // switched on again here.
  if (rows.empty()) {
    view_.delete_enabled = true;
    view_.memory_enabled = true;
    Changed();
    return;
  }
  StartJob(Job::Delete, [working = view_.working, memory = view_.memory, rows, factory = options_.modem_factory](
                            Hooks& hooks) {
    std::unique_ptr<Modem> modem = factory();
    DeleteMessagesJob(*modem, working, memory, rows, hooks);
  });
}

// Row appends to the inbox, so callers must clear it first, as ChooseModem and JobEnded do;
// otherwise the old rows would stay above the new ones.
void GsmTester::StartRead() {
  StartJob(Job::Read, [working = view_.working, memory = view_.memory, factory = options_.modem_factory](Hooks& hooks) {
    std::unique_ptr<Modem> modem = factory();
    ReadInboxJob(*modem, working, memory, hooks);
  });
}

void GsmTester::StartSend(const std::string& number) {
  view_.send_caption = texts::kSendCaption;
  view_.sending_note = true;
  view_.send_enabled = false;
  view_.number_enabled = false;
  StartJob(Job::Send, [working = view_.working, number, factory = options_.modem_factory](Hooks& hooks) {
    std::unique_ptr<Modem> modem = factory();
    SendTestSmsJob(*modem, working, number, std::string(texts::kTestText), hooks);
  });
}

// busy() is true from here until JobEnded. The assignment would replace a worker that is still
// running, so callers either check busy() first or come from JobEnded after its reset.
void GsmTester::StartJob(Job job, std::function<void(Hooks&)> body) {
  worker_ = std::make_unique<HandOverWorker>(loop_);
  worker_->Start(
      [this, body = std::move(body)](HandOverWorker::Channel& channel) {
        Hooks hooks(*this, channel);
        body(hooks);
      },
      [this, job] { JobEnded(job); });
  Changed();
}

void GsmTester::JobEnded(Job job) {
  // Must come first: the read or send started further down creates a new worker in the same
  // member.
  worker_.reset();
  switch (job) {
    case Job::Scan:
      view_.scanning = false;
      break;
    case Job::Read:
      view_.delete_enabled = true;
      view_.memory_enabled = true;
      view_.signal_label = texts::kSignalStrength;
      view_.progress = 0;
      break;
    case Job::Send:
      view_.sending_note = false;
      view_.send_enabled = true;
      view_.number_enabled = true;
      break;
    case Job::Delete:
      break;
  }
  // A scan keeps its last status, such as the number of modems found or the PIN message.
  view_.status = job == Job::Scan ? view_.status : std::string(texts::kFinished);
  view_.modem_list_enabled = !found_.empty();
  view_.setup_enabled = true;
  // Returns before pending_send_ is looked at, so a test SMS asked for during a delete waits for
  // the following read too: delete, read, send.
  if (job == Job::Delete) {
    view_.inbox.clear();
    StartRead();
    return;
  }
  if (pending_send_) {
    // Copied because StartSend takes a reference, and the reset destroys the stored string.
    const std::string number = *pending_send_;
    pending_send_.reset();
    StartSend(number);
    return;
  }
  Changed();
}

void GsmTester::Line(const std::string& text) { view_.log.push_back(text); }

void GsmTester::Error(const std::string& title, const std::string& text) {
  // If the log cannot be written, the operator gets two alerts: that failure and then the original
  // error, which is shown either way.
  try {
    error_log_.Write(loop_.wall_now(), text);
  } catch (const std::exception& e) {
    alerts_.Add(Alerts::Kind::Error, title, std::string("The error log could not be written: ") + e.what());
  }
  alerts_.Add(Alerts::Kind::Error, title, text);
}

void GsmTester::Changed() {
  // Calling an empty std::function would throw, so a tester without a listener is allowed.
  if (changed_) changed_();
}

}  // namespace zeb
