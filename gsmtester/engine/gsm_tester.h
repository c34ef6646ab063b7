// The GSM tester's window: the port list and the scan, the modem list, the
// settings of the chosen modem (written into "zebconf.ini" as values, as
// every program now reads them), the inbox of one memory with delete, the
// test SMS, the log memo and the status bar.
//
// The scan and the three modem jobs run on a worker thread, one at a time:
// they all talk to the one modem. A test SMS asked for while a read or a
// delete runs goes out as soon as that job has finished. Every step is
// handed to the loop thread; every change is announced through changed.
//
// REQUIRES: loop thread for everything.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ini/ini_file.h"
#include "common/loop/event_loop.h"
#include "common/modem/modem.h"
#include "gsmtester/engine/error_log.h"
#include "gsmtester/engine/modem_jobs.h"
#include "gsmtester/engine/scan.h"
#include "toolshell/alerts.h"
#include "common/loop/hand_over_worker.h"

namespace zeb {

// Input the window refuses; what() is meant for the operator.
class TesterInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GsmTesterOptions {
  std::filesystem::path home;
  ModemFactory modem_factory;
  std::function<std::vector<std::string>()> list_ports;
  ScanOptions scan;
};

struct TesterView {
  std::vector<std::string> ports;
  bool scanning = false;
  bool setup_enabled = true;       // "Run GSM Setup"
  std::vector<std::string> modem_list;
  bool modem_list_enabled = false;
  std::string note;                // the label beside the list
  int progress = 0;                // the signal bar
  std::string signal_label = "Signal Strength";
  SerialSettings working;          // "Your Modem Settings"
  bool modem_chosen = false;
  std::string memory = "SM";
  bool memory_enabled = true;
  std::vector<InboxRow> inbox;
  bool delete_enabled = false;
  std::string send_caption = "Send Message";
  bool send_enabled = true;
  bool number_enabled = true;
  bool sending_note = false;
  std::vector<std::string> log;    // the memo
  std::string status;              // the status bar
};

class GsmTester {
 public:
  GsmTester(EventLoop& loop, GsmTesterOptions options, std::function<void()> changed);
  ~GsmTester();
  GsmTester(const GsmTester&) = delete;
  GsmTester& operator=(const GsmTester&) = delete;

  // Start-up: "Conf/" and "Logs/" (throws std::runtime_error naming a
  // folder that cannot be made), the port list, the working defaults.
  void Start();

  // "Run GSM Setup" over the checked ports, in list order. Throws
  // TesterInputError for a port not listed or while the modem is busy.
  void RunSetup(const std::vector<std::string>& checked);
  // A modem picked in the list (0-based): its settings are saved and shown,
  // and its inbox is read. Throws TesterInputError.
  void ChooseModem(std::size_t index);
  // "SIM" or "Phone"; for the next read.
  void SetMemory(const std::string& picker_item);
  // "Send Message" to number with the fixed test text.
  void SendTestSms(const std::string& number);
  // Deletes the listed messages of these positions (after the operator said
  // Yes), highest position first, then reads the inbox again.
  void DeleteMessages(const std::vector<int>& positions);

  const TesterView& view() const { return view_; }
  const Alerts& alerts() const { return alerts_; }
  const std::vector<FoundModem>& found() const { return found_; }
  bool busy() const { return worker_ != nullptr; }

 private:
  class Hooks;
  enum class Job { Scan, Read, Send, Delete };

  void StartJob(Job job, std::function<void(Hooks&)> body);
  void JobEnded(Job job);
  void StartRead();
  void StartSend(const std::string& number);
  void Line(const std::string& text);
  void Error(const std::string& title, const std::string& text);
  void Changed();

  EventLoop& loop_;
  GsmTesterOptions options_;
  std::function<void()> changed_;
  IniFile zebconf_;
  TesterErrorLog error_log_;
  Alerts alerts_;
  TesterView view_;
  std::vector<FoundModem> found_;
  std::optional<std::string> pending_send_;
  std::unique_ptr<HandOverWorker> worker_;
};

}  // namespace zeb
