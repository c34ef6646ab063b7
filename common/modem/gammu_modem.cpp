#include "common/modem/gammu_modem.h"

#include <gammu.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "common/modem/gammu_config.h"
#include "common/modem/gammu_errors.h"
#include "common/modem/gammu_inbox.h"
#include "common/modem/gammu_send.h"
#include "common/modem/gammu_sms_codec.h"
#include "common/modem/gammu_text.h"
#include "common/modem/modem_error_codes.h"
#include "common/modem/port_lock.h"
#include "common/modem/port_release.h"
#include "common/modem/virtual_modem.h"
#include "common/modem/virtual_modem_records.h"

namespace zeb {
namespace {

using gammu::ModemError;

// Covers a modem destroyed while still connected: GammuModem has no destructor of its own, so the
// connection is ended here before the state machine is freed.
struct StateMachineDeleter {
  void operator()(GSM_StateMachine* machine) const {
    if (GSM_IsConnected(machine)) GSM_TerminateConnection(machine);
    GSM_FreeStateMachine(machine);
  }
};

// gammu has two codes for a function the driver or phone lacks. Callers treat both as "no answer"
// and record no error, so a modem without, say, signal reports does not look broken.
bool not_supported(GSM_Error error) { return error == ERR_NOTSUPPORTED || error == ERR_NOTIMPLEMENTED; }

class GammuModem final : public Modem {
 public:
  explicit GammuModem(GammuModemOptions options)
      : options_(std::move(options)), machine_(GSM_AllocStateMachine()) {
    if (!machine_) throw std::bad_alloc();
  }

  void set_port(std::string port) override { serial_.port = std::move(port); }
  void set_baud_rate(int baud_rate) override { serial_.baud_rate = baud_rate; }
  // Data bits, parity and stop bits are kept and given back, but connection_for receives just the
  // port and the speed, so these three have no effect on the line.
  void set_data_bits(int data_bits) override { serial_.data_bits = data_bits; }
  void set_parity(std::string parity_letter) override { serial_.parity = std::move(parity_letter); }
  void set_stop_bits(std::string stop_bits) override { serial_.stop_bits = std::move(stop_bits); }
  std::string port() const override { return serial_.port; }
  int baud_rate() const override { return serial_.baud_rate; }
  int data_bits() const override { return serial_.data_bits; }
  std::string parity() const override { return serial_.parity; }
  std::string stop_bits() const override { return serial_.stop_bits; }
  void set_message_memory(std::string memory) override { memory_ = std::move(memory); }
  std::string message_memory() const override { return memory_; }

  int check_ready(int /*mode*/, std::string_view /*app_name*/) override {
    if (pending_failure_) {
      ModemError failure = std::move(*pending_failure_);
      pending_failure_.reset();
      return fail(failure);
    }
    ModemError problem;
    if (!connected_) {
      problem = why_port_unusable();
    } else if (!announced_since_taken()) {
      problem = code_the_device_waits_for();
    }
    if (problem.code != 0) return fail(problem);
    clear_error();
    return 0;
  }

  bool connect() override {
    if (connected_) return true;
    if (!open_line()) return false;
    if (ModemError code = code_the_device_waits_for(); code.code != 0) {
      disconnect();
      return connect_failed(code);
    }
    return true;
  }

  bool enter_pin(std::string_view pin) override {
    if (!connected_ && !open_line()) return false;
    ModemError asks = code_the_device_waits_for();
    if (asks.code == 0) return true;  // the SIM took a PIN meanwhile
    if (asks.code != kModemPinRequired) {
      disconnect();
      return connect_failed(asks);
    }
    GSM_SecurityCode code{};
    code.Type = SEC_Pin;
    if (pin.empty() || pin.size() > GSM_SECURITY_CODE_LEN) {
      disconnect();
      return connect_failed({kModemInvalidSetting, "A PIN has 4 to 8 digits."});
    }
    pin.copy(code.Code, pin.size());
    GSM_Error error = GSM_EnterSecurityCode(machine_.get(), &code);
    if (error == ERR_SECURITYERROR) {
      disconnect();
      return connect_failed({kModemPinRefused, "The SIM refused the PIN."});
    }
    if (error != ERR_NONE) {
      disconnect();
      return connect_failed(gammu::error_from_gammu(error));
    }
    if (ModemError still = code_the_device_waits_for(); still.code != 0) {
      disconnect();
      return connect_failed(still);
    }
    return true;
  }

  bool is_connected() const override { return connected_; }

  void disconnect() override {
    // The console waits a little longer, in case this tool comes back soon.
    if (asked_console_ && connected_) renew_request();
    // The renewal above comes before this releases the lock, so a fresh request is in place by the
    // time the port is free. Items read, notices counted and texts delivered outlive the
    // disconnect and can still be collected.
    close_machine();
    connected_ = false;
    inbox_open_ = false;
    notices_enabled_ = false;
  }

  int error_code() const override { return error_.code; }
  std::string error_description() const override { return error_.description; }

  std::string manufacturer() override {
    return cached(manufacturer_, [this](char* buffer) { return GSM_GetManufacturer(machine_.get(), buffer); });
  }
  std::string model() override {
    return cached(model_, [this](char* buffer) { return GSM_GetModel(machine_.get(), buffer); });
  }
  std::string imei() override {
    return cached(imei_, [this](char* buffer) { return GSM_GetIMEI(machine_.get(), buffer); });
  }
  std::string imsi() override {
    return cached(imsi_, [this](char* buffer) { return GSM_GetSIMIMSI(machine_.get(), buffer); });
  }

  std::string smsc() override {
    if (!smsc_.empty() || !connected_) return smsc_;
    GSM_SMSC centre{};
    // gammu numbers the stored message centres from 1; this takes the first.
    centre.Location = 1;
    GSM_Error error = GSM_GetSMSC(machine_.get(), &centre);
    if (error == ERR_NONE) {
      smsc_ = gammu::to_utf8(centre.Number);
    } else if (!not_supported(error)) {
      record(gammu::error_from_gammu(error));
    }
    return smsc_;
  }

  int signal_strength() override {
    if (!connected_) return -1;
    GSM_SignalQuality quality{};
    GSM_Error error = GSM_GetSignalQuality(machine_.get(), &quality);
    if (error != ERR_NONE) {
      if (!not_supported(error)) record(gammu::error_from_gammu(error));
      return -1;
    }
    // -1 stands for "unknown" throughout, so a percentage outside 0..100 is reported the same way
    // as no connection: 42 stays 42, while 120 becomes -1.
    return quality.SignalPercent >= 0 && quality.SignalPercent <= 100 ? quality.SignalPercent : -1;
  }

  std::optional<bool> network_registered() override {
    if (!connected_) return std::nullopt;
    GSM_NetworkInfo info{};
    info.State = GSM_NetworkStatusUnknown;
    GSM_Error error = GSM_GetNetworkInfo(machine_.get(), &info);
    // The state comes with the first answers; a later step (the operator's
    // name) may fail without making it wrong.
    switch (info.State) {
      case GSM_HomeNetwork:
      case GSM_RoamingNetwork:
        return true;
      case GSM_NoNetwork:
      case GSM_RegistrationDenied:
      case GSM_RequestingNetwork:
        return false;
      default:
        if (error != ERR_NONE && !not_supported(error)) record(gammu::error_from_gammu(error));
        return std::nullopt;
    }
  }

  std::optional<SimStore> sim_store() override {
    if (!connected_) return std::nullopt;
    GSM_SMSMemoryStatus status{};
    GSM_Error error = GSM_GetSMSStatus(machine_.get(), &status);
    if (error != ERR_NONE) {
      if (!not_supported(error)) record(gammu::error_from_gammu(error));
      return std::nullopt;
    }
    if (status.SIMSize <= 0) return std::nullopt;
    return SimStore{.used = status.SIMUsed, .size = status.SIMSize};
  }

  int timeout_ms() const override { return send_.timeout_ms; }
  int send_delay_ms() const override { return send_.send_delay_ms; }
  int send_retry() const override { return send_.retries; }
  void set_timeout_ms(int ms) override { send_.timeout_ms = ms; }
  void set_send_delay_ms(int ms) override { send_.send_delay_ms = ms; }
  void set_send_retry(int count) override { send_.retries = count; }

  bool open_inbox(int kind) override {
    inbox_open_ = false;
    items_.clear();
    if (kind != 2) return record_false({kModemInvalidSetting, "Only the inbox of received messages (2) exists."});
    auto memory = selected_memory();
    if (!memory) return false;
    if (!require_connection()) return false;
    // The dummy phone's status only counts its files, trying every name.
    if (!connection_.is_virtual) {
      GSM_SMSMemoryStatus status{};
      GSM_Error error = GSM_GetSMSStatus(machine_.get(), &status);
      if (error != ERR_NONE && !not_supported(error)) return record_false(gammu::error_from_gammu(error));
    }
    inbox_memory_ = *memory;
    inbox_open_ = true;
    return true;
  }

  bool read_inbox() override {
    std::vector<InboxItem> items;
    bool read = read_received([&](InboxItem&& item) { items.push_back(std::move(item)); });
    // Stored even when the read failed, so messages handed out before the error remain in the list
    // although the result is false.
    items_ = std::move(items);
    return read;
  }

  // Leaves the item list empty, so nothing can be deleted by position afterwards; a caller that
  // wants to delete keeps the item's locations and uses delete_locations.
  bool read_inbox_each(const std::function<void(const InboxItem&)>& each) override {
    return read_received([&](InboxItem&& item) { each(item); });
  }

  int inbox_count() const override { return static_cast<int>(items_.size()); }

  const InboxItem& inbox_item(int position) const override { return items_.at(index_of(position)); }

  // Removes all stored parts of the message but leaves the item in the list, so the other
  // positions do not shift and a loop from 1 to inbox_count() deletes each item once.
  bool delete_item(int position) override { return delete_locations(items_.at(index_of(position)).locations); }

  bool delete_locations(const std::vector<SmsLocation>& locations) override {
    if (!require_connection()) return false;
    GSM_Error error = gammu::delete_parts(machine_.get(), locations);
    return error == ERR_NONE || record_false(gammu::error_from_gammu(error));
  }

  // Acts on the memory set at this moment, not on the one open_inbox fixed, and needs no open
  // inbox.
  bool delete_all() override {
    auto memory = selected_memory();
    if (!memory || !require_connection()) return false;
    GSM_Error error = gammu::delete_memory(machine_.get(), *memory);
    return error == ERR_NONE || record_false(gammu::error_from_gammu(error));
  }

  bool enable_new_message_notices() override {
    if (!require_connection()) return false;
    // The virtual modem has no line to announce anything on; the test
    // phone asks for the read itself.
    if (connection_.is_virtual) return false;
    if (notices_enabled_) return true;
    // Registered before the device is told to announce, so that no announcement arrives without a
    // receiver.
    GSM_SetIncomingSMSCallback(machine_.get(), &GammuModem::IncomingSms, this);
    GSM_Error error = GSM_SetIncomingSMS(machine_.get(), TRUE);
    if (error != ERR_NONE) {
      if (!not_supported(error)) record(gammu::error_from_gammu(error));
      return false;
    }
    notices_enabled_ = true;
    return true;
  }

  // Notices already counted are returned before the device is touched, so this answers kNotice at
  // once until take_new_message_notices resets the count. The loop runs at least once even with a
  // wait of zero; with 200 ms and reads of about 50 ms it makes about four reads.
  LineState listen(Millis max_wait) override {
    if (!require_connection()) return LineState::kLost;
    // Done here and not in IncomingSms, because that callback runs in the middle of a gammu call,
    // where starting another request on the same machine would interfere with the one in progress.
    if (direct_delivery_) stop_notices();
    const auto end = std::chrono::steady_clock::now() + max_wait;
    do {
      if (notices_ > 0) return LineState::kNotice;
      if (device_gone()) {
        record(gammu::error_from_gammu(ERR_DEVICENOTEXIST));
        return LineState::kLost;
      }
      // Without waiting for a reply: one read of what the line holds,
      // waiting a little for it (gammu's serial read waits 50 ms).
      if (GSM_ReadDevice(machine_.get(), FALSE) < 0) {
        record(gammu::error_from_gammu(ERR_DEVICEREADERROR));
        return LineState::kLost;
      }
    } while (notices_ == 0 && std::chrono::steady_clock::now() < end);
    return notices_ > 0 ? LineState::kNotice : LineState::kQuiet;
  }

  // gammu looks at its abort flag while it waits for the device.
  void abort() override { GSM_AbortOperation(machine_.get()); }

  int take_new_message_notices() override { return std::exchange(notices_, 0); }

  // The texts are held in memory alone, and this call empties the list, so the caller becomes
  // their sole holder. Each was also counted as a notice.
  std::vector<InboxItem> take_delivered() override { return std::exchange(delivered_, {}); }

  bool send_text(std::string_view number, std::string_view text, int flag) override {
    if (flag != 0 && flag != 1) return send_failed({kModemInvalidSetting, "Unknown send flag " + std::to_string(flag) + "."});
    if (!connected_ && !connect()) return false;  // connect has kept its failure for check_ready
    // A copy, so the flash flag applies to this one message and does not stick in send_.
    gammu::SendParameters parameters = send_;
    parameters.flash = flag == 1;
    gammu::SendOutcome outcome = gammu::send_sms(machine_.get(), send_status_, number, text, parameters);
    if (outcome.error.code != 0) return send_failed(outcome.error);
    // Recorded after gammu has accepted the message, so refused sends are not listed. If the
    // record cannot be written, the send counts as failed.
    if (connection_.is_virtual) {
      try {
        record_sent_sms(connection_.device, *outcome.parts, now());
      } catch (const std::exception& e) {
        return send_failed({kModemGammuErrorBase + ERR_WRITING_FILE, e.what()});
      }
    }
    return true;
  }

 private:
  static constexpr int kReplies = 1;

  // gammu's incoming-SMS callback, run inside whichever gammu call read the
  // device's unsolicited line, on the thread that made that call.
  static void IncomingSms(GSM_StateMachine* /*machine*/, GSM_SMSMessage* sms, void* user_data) {
    // The pointer handed over in enable_new_message_notices; it stays valid because the modem is
    // held by a unique_ptr and not moved.
    auto* self = static_cast<GammuModem*>(user_data);
    if (sms->PDU == SMS_Status_Report) return;
    ++self->notices_;
    if (sms->PDU != SMS_Deliver) return;  // a store notice (+CMTI): the read finds it
    // Delivered without being stored (+CMT): this text exists nowhere
    // else, so it is kept for the caller.
    self->direct_delivery_ = true;
    // decode_text works on a whole multi-part message, so the single SMS is wrapped as a message
    // of one part. Each call makes an item of its own; parts delivered this way are not joined.
    gammu::MultiSms one = gammu::new_multi_sms();
    one->SMS[0] = *sms;
    one->Number = 1;
    self->delivered_.push_back(InboxItem{.phone = gammu::to_utf8(sms->Number),
                                         .text = gammu::decode_text(*one),
                                         .time = gammu::to_wall_time(sms->DateTime).value_or(self->now())});
  }

  // Opens the port and the gammu connection, without asking the SIM for
  // its codes.
  bool open_line() {
    pending_failure_.reset();
    if (ModemError problem = why_port_unusable(); problem.code != 0) return connect_failed(problem);
    if (!port_lock_.acquire(connection_.device) && port_lock_.busy() && !console_let_go()) {
      return connect_failed(port_in_use());
    }
    gammu::configure(machine_.get(), connection_);
    GSM_Error error = GSM_InitConnection(machine_.get(), kReplies);
    if (error != ERR_NONE) {
      close_machine();
      return connect_failed(gammu::error_from_gammu(error));
    }
    gammu::install_send_status_callback(machine_.get(), &send_status_);
    connected_ = true;
    device_id_ = device_id();
    return true;
  }

  // Back to polling alone: the device would keep delivering unstored SMS.
  void stop_notices() {
    // Cleared even when notices are already off, so listen does not come back here each time. With
    // notices_enabled_ false, a later enable_new_message_notices switches the device on again.
    direct_delivery_ = false;
    if (!notices_enabled_) return;
    GSM_SetIncomingSMS(machine_.get(), FALSE);
    notices_enabled_ = false;
  }

  bool read_received(const std::function<void(InboxItem&&)>& each) {
    items_.clear();
    if (!require_connection()) return false;
    if (!inbox_open_) return record_false({kModemInvalidSetting, "The inbox is not open."});
    std::optional<std::vector<SmsLocation>> listed;
    if (connection_.is_virtual) {
      listed = VirtualModemFolder(connection_.device).stored_parts();
      if (listed && listed->empty()) return true;
    }
    GSM_Error error = gammu::read_received(machine_.get(), inbox_memory_, now(), each, listed ? &*listed : nullptr);
    return error == ERR_NONE || record_false(gammu::error_from_gammu(error));
  }

  // Before connecting: the settings, and that the port is there.
  ModemError why_port_unusable() {
    if (serial_.port.empty()) return {kModemInvalidSetting, "No serial port is set."};
    if (serial_.baud_rate <= 0) return {kModemInvalidSetting, "The speed must be a positive number."};
    // Rebuilt on each check, but callers come here only while unconnected, so connection_ keeps
    // describing the live line while there is one.
    connection_ = gammu::connection_for(serial_.port, serial_.baud_rate, options_.virtual_modem_root);
    if (connection_.is_virtual) {
      try {
        VirtualModemFolder(options_.virtual_modem_root).prepare();
      } catch (const std::exception& e) {
        return {kModemGammuErrorBase + ERR_DEVICENOPERMISSION, e.what()};
      }
      return {};
    }
    // Tests existence and rights without opening the port. errno is read directly afterwards,
    // before another call can change it, to tell a missing device from missing rights.
    if (::access(connection_.device.c_str(), R_OK | W_OK) != 0) {
      GSM_Error error = errno == ENOENT ? ERR_DEVICENOTEXIST
                        : errno == EACCES ? ERR_DEVICENOPERMISSION
                                          : ERR_DEVICEOPENERROR;
      ModemError problem = gammu::error_from_gammu(error);
      problem.description += " (" + connection_.device + ")";
      // The usual cause on a new venue PC: serial ports belong to "dialout".
      if (error == ERR_DEVICENOPERMISSION) problem.description += std::string(kSerialPortRightsHint);
      return problem;
    }
    return {};
  }

  // A tool's connect found the port held (by the console): asks it to let
  // go and waits for that, a bounded time.
  bool console_let_go() {
    // Without a request folder there is no one to ask, and the held port fails the connect at
    // once.
    if (options_.port_requests.empty()) return false;
    PortReleaseRequests requests(options_.port_requests);
    try {
      requests.Ask(serial_.port);
    } catch (const std::exception&) {
      return false;
    }
    // Stays set for the rest of this modem's life, so each later disconnect of a live line renews
    // the request.
    asked_console_ = true;
    const auto give_up = std::chrono::steady_clock::now() + kPortReleaseWait;
    // Tries the lock every 100 ms, so up to about 150 times in the 15 seconds of kPortReleaseWait.
    // A failure that is not "busy" would not go away by waiting and ends the loop.
    while (std::chrono::steady_clock::now() < give_up) {
      ::usleep(100 * 1000);
      if (port_lock_.acquire(connection_.device)) return true;
      if (!port_lock_.busy()) return false;
    }
    return false;
  }

  void renew_request() {
    try {
      PortReleaseRequests(options_.port_requests).Ask(serial_.port);
    } catch (const std::exception&) {
      // The lease then ends sooner; the console takes the port back.
    }
  }

  // The device behind the port's name; 0 for none (or the virtual modem).
  dev_t device_id() const {
    // st_rdev identifies the device itself, not the directory entry, so a replaced device shows
    // even though its path is the same. A path that is gone gives 0, which differs from the number
    // remembered for a real port.
    struct stat status {};
    if (connection_.is_virtual || ::stat(connection_.device.c_str(), &status) != 0) return 0;
    return status.st_rdev;
  }

  // An unplugged modem takes its device away, and one plugged in again is
  // another device under the same name; either way this line is dead. A
  // hung-up line reads as merely quiet, so the device is looked at.
  bool device_gone() const { return !connection_.is_virtual && device_id() != device_id_; }

  // A device that announced a new SMS since the notices were last taken
  // answers, is on a network and keeps the notice mode set at connection;
  // one that reset would wait for its PIN and announce nothing. So the read
  // a notice asks for skips the PIN question, which costs up to a second on
  // gammu's AT driver (after the answer it reads the line until the clock's
  // second turns).
  bool announced_since_taken() const { return notices_ > 0; }

  // While connected: a PIN or other code the SIM or device asks for.
  ModemError code_the_device_waits_for() {
    GSM_SecurityCodeType status = SEC_None;
    GSM_Error error = GSM_GetSecurityStatus(machine_.get(), &status);
    if (error == ERR_NONE) return gammu::error_from_security_status(status);
    // A device that cannot tell is taken to wait for nothing; otherwise such modems could not
    // connect.
    if (not_supported(error)) return {};
    return gammu::error_from_gammu(error);
  }

  // Asks the device until it gives a non-empty answer, then returns that answer for the rest of
  // the modem's life, connected or not. Errors leave the value empty, so the next call asks again.
  template <typename Read>
  std::string cached(std::string& value, Read read) {
    if (!value.empty() || !connected_) return value;
    char buffer[GSM_MAX_INFO_LENGTH + 1] = {};
    GSM_Error error = read(buffer);
    if (error == ERR_NONE) {
      value = buffer;
    } else if (!not_supported(error)) {
      record(gammu::error_from_gammu(error));
    }
    return value;
  }

  // Records the error itself, so callers just return false on nullopt. The names must match
  // exactly: "sm" is refused.
  std::optional<GSM_MemoryType> selected_memory() {
    if (memory_ == "SM") return MEM_SM;
    if (memory_ == "ME") return MEM_ME;
    record({kModemInvalidSetting, "Unknown message memory \"" + memory_ + "\" (use \"SM\" or \"ME\")."});
    return std::nullopt;
  }

  bool require_connection() {
    return connected_ || record_false({kModemNotConnected, "The modem is not connected."});
  }

  // Positions count from 1: position 1 is items_[0]. With an empty list every position throws.
  std::size_t index_of(int position) const {
    if (position < 1 || position > inbox_count()) {
      throw std::out_of_range("inbox position " + std::to_string(position) + " outside 1.." +
                              std::to_string(inbox_count()));
    }
    return static_cast<std::size_t>(position - 1);
  }

  // Asks gammu and not connected_ whether there is a line, because it also runs after a failed
  // GSM_InitConnection. The line is closed before the lock is released, so the next holder does
  // not find the port still open here.
  void close_machine() {
    if (GSM_IsConnected(machine_.get())) GSM_TerminateConnection(machine_.get());
    port_lock_.release();
  }

  ModemError port_in_use() const {
    return {kModemPortInUse, "The port " + serial_.port + " is in use by another program of ZEB Variro."};
  }

  WallTime now() const { return options_.clock ? options_.clock() : std::chrono::system_clock::now(); }

  void record(ModemError error) { error_ = std::move(error); }
  // Returns false so that a caller can record and fail in one expression, as in error == ERR_NONE
  // || record_false(...).
  bool record_false(ModemError error) {
    record(std::move(error));
    return false;
  }
  int fail(ModemError error) {
    record(std::move(error));
    return error_.code;
  }
  void clear_error() { error_ = {}; }
  // Stores the failure twice: error_code() shows it at once, and the copy in pending_failure_
  // survives other errors until check_ready reports it or a new connect drops it.
  bool connect_failed(ModemError error) {
    pending_failure_ = error;
    return record_false(std::move(error));
  }
  bool send_failed(ModemError error) {
    pending_failure_ = error;
    return record_false(std::move(error));
  }

  GammuModemOptions options_;
  PortLock port_lock_;  // declared first: released after gammu has closed the port
  std::unique_ptr<GSM_StateMachine, StateMachineDeleter> machine_;
  SerialSettings serial_;
  std::string memory_ = "SM";
  gammu::Connection connection_;
  gammu::SendParameters send_;
  gammu::SendStatus send_status_;
  bool connected_ = false;
  // The latest failure. Successful calls leave it alone, apart from a check_ready that returns 0,
  // so a code here does not mean that the last call failed.
  ModemError error_;
  // A failed connect or send, reported by the next check_ready.
  std::optional<ModemError> pending_failure_;
  std::string manufacturer_, model_, imei_, imsi_, smsc_;
  bool inbox_open_ = false;
  GSM_MemoryType inbox_memory_ = MEM_SM;
  std::vector<InboxItem> items_;
  dev_t device_id_ = 0;
  bool asked_console_ = false;
  bool notices_enabled_ = false;
  int notices_ = 0;
  bool direct_delivery_ = false;
  std::vector<InboxItem> delivered_;
};

}  // namespace

ModemFactory gammu_tool_modem_factory(std::filesystem::path data_home, ModemClock clock) {
  // The folders are worked out once, when the factory is made; each modem gets its own copy of
  // them and of the clock.
  return [root = VirtualModemFolder::default_root(data_home), requests = PortReleaseRequests::default_root(data_home),
          clock = std::move(clock)] {
    return make_gammu_modem(GammuModemOptions{.virtual_modem_root = root, .clock = clock, .port_requests = requests});
  };
}

std::unique_ptr<Modem> make_gammu_modem(GammuModemOptions options) {
  return std::make_unique<GammuModem>(std::move(options));
}

ModemFactory gammu_modem_factory(std::filesystem::path data_home, ModemClock clock) {
  return [root = VirtualModemFolder::default_root(data_home), clock = std::move(clock)] {
    return make_gammu_modem(GammuModemOptions{.virtual_modem_root = root, .clock = clock});
  };
}

}  // namespace zeb
