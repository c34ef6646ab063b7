// The modem component: what the programs need of the GSM modem, by role.
// ZebConsole's poller and sender, ZebBulkSender and ZebGsmTester talk to the
// modem only through this interface; an instance is made through a
// ModemFactory and may stay connected across exchanges (the console holds
// one between its workers), each exchange on one worker at a time.
//
// Roles and their names here:
//   Port, BaudRate, DataBits     set_port / set_baud_rate / set_data_bits
//   Parity, StopBits             set_parity (letter N/O/E/M/S) / set_stop_bits ("1", "1.5", "2")
//   MessageMemory                set_message_memory ("SM" SIM, "ME" device)
//   CheckReady, Connect          check_ready, connect
//   IsConnected, Disconnect      is_connected, disconnect
//   ErrorCode, ErrorDescription  error_code, error_description (codes: modem_error_codes.h)
//   Manufacturer, Model, IMEI    manufacturer, model, imei (and imsi, the SIM's)
//   SMSC, SignalStrength         smsc, signal_strength (percent, negative = unknown)
//   (network, SIM store, PIN)    network_registered, sim_store, enter_pin
//   Timeout, SendDelay           timeout_ms, send_delay_ms
//   SendRetry                    send_retry
//   OpenInbox, ReadInbox         open_inbox, read_inbox (read_inbox_each)
//   InboxCount, InboxItem        inbox_count, inbox_item (1-based)
//   ItemPhone, ItemText,         InboxItem::phone, ::text, ::time;
//     ItemTime                   InboxItem::locations says where its parts lie
//   DeleteItem, DeleteAll        delete_item, delete_all
//   SendText                     send_text; its result is also reported by
//                                the check_ready that follows
//   (new-message notices)        enable_new_message_notices, listen,
//                                take_new_message_notices, take_delivered
//
// Threads: an instance is not thread-safe. It may be created on one thread
// and then used by one worker thread at a time; it blocks that thread while
// it talks to the device. Different instances may live on different threads.
//
// A connected instance holds the port's lock (port_lock.h): a second
// instance, here or in another program, fails to connect with
// kModemPortInUse until the first disconnects.
//
// Failures: operations report failure through their result and set
// error_code/error_description. Breaking a REQUIRES (an inbox position out of
// range) throws std::out_of_range.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/loop/event_loop.h"
#include "common/modem/serial_settings.h"

namespace zeb {

// Where one stored SMS part lies on the device: location is the number the
// device's listing gives it, unique over all its folders, and what a delete
// goes by; folder tells which folder that is (1 SIM inbox, 3 device inbox).
struct SmsLocation {
  int folder = 0;
  int location = 0;
  friend bool operator==(const SmsLocation&, const SmsLocation&) = default;
};

// One received message; a multi-part SMS is already joined into one.
struct InboxItem {
  std::string phone;  // sender number as the network gave it, e.g. "+447700900123"
  std::string text;   // UTF-8, lines kept as received
  WallTime time;      // when the network took the message; the reading time when the device gave none
  std::vector<SmsLocation> locations;  // every part, so exactly this message can be deleted
  // A multi-part SMS handed out without all its parts (after the hold-back):
  // the text marks each gap with kMissingPartMark. The key and part numbers
  // let a part that comes later be known as this message's.
  int missing_parts = 0;
  std::string concat_key;     // sender, reference and part count; empty for a single SMS
  std::vector<int> part_numbers;  // of the parts there
};

// Where the text of a multi-part SMS lacks a part.
inline constexpr std::string_view kMissingPartMark = "[\u2026]";

// How full the SIM's message store is.
struct SimStore {
  int used = 0;
  int size = 0;
  friend bool operator==(const SimStore&, const SimStore&) = default;
};

class Modem {
 public:
  Modem() = default;
  Modem(const Modem&) = delete;
  Modem& operator=(const Modem&) = delete;
  virtual ~Modem() = default;

  // Settings, written before connecting. A port named "virtual" is the
  // built-in virtual modem. Data bits, parity and stop bits are kept for
  // the callers' sake; a driver that needs none may ignore them.
  virtual void set_port(std::string port) = 0;
  virtual void set_baud_rate(int baud_rate) = 0;
  virtual void set_data_bits(int data_bits) = 0;
  virtual void set_parity(std::string parity_letter) = 0;
  virtual void set_stop_bits(std::string stop_bits) = 0;
  virtual std::string port() const = 0;
  virtual int baud_rate() const = 0;
  virtual int data_bits() const = 0;
  virtual std::string parity() const = 0;
  virtual std::string stop_bits() const = 0;
  // Sets the five serial settings from the record at once.
  void set_serial_settings(const SerialSettings& settings);

  // "SM" (SIM, the default) or "ME" (device memory); read by open_inbox.
  virtual void set_message_memory(std::string memory) = 0;
  virtual std::string message_memory() const = 0;

  // 0 when the device can be used, otherwise the error code (also kept in
  // error_code). A connect or send_text that failed since the last check is
  // reported first (once). Otherwise, before connecting, it checks the
  // settings and that the port exists; while connected, whether the SIM asks
  // for a code (not after a new-message notice not yet taken: a device that
  // just announced an SMS asks for none). mode (-1 in connection tests, 0
  // elsewhere) and app_name are accepted for the callers' sake and change
  // nothing: this component never shows anything.
  virtual int check_ready(int mode, std::string_view app_name) = 0;
  // True when the connection is made (also when it already was). A SIM that
  // asks for its PIN fails the connection with code 2014.
  virtual bool connect() = 0;
  virtual bool is_connected() const = 0;
  // Closes the connection; harmless when not connected.
  virtual void disconnect() = 0;
  // The last failure; 0 and empty when there was none.
  virtual int error_code() const = 0;
  virtual std::string error_description() const = 0;

  // Device information, read from the device once connected; empty or
  // negative when not known. Reading may fail (error_code tells).
  virtual std::string manufacturer() = 0;
  virtual std::string model() = 0;
  virtual std::string imei() = 0;
  // The SIM's subscriber identity; only the bulk sender shows it.
  virtual std::string imsi() { return {}; }
  virtual std::string smsc() = 0;
  virtual int signal_strength() = 0;  // percent 0..100, negative = unknown
  // Whether the device is registered with a network (home or roaming);
  // nullopt when it cannot tell. REQUIRES: connected.
  virtual std::optional<bool> network_registered() { return std::nullopt; }
  // The SIM's message store now; nullopt when the device cannot tell.
  // REQUIRES: connected.
  virtual std::optional<SimStore> sim_store() { return std::nullopt; }
  // Connects to a device whose SIM asks for its PIN and gives it. True when
  // the SIM took it and the connection is made; false with error_code
  // kModemPinRefused when the SIM refused it (each refusal uses up one of
  // the SIM's few tries), or another code when it could not be tried.
  virtual bool enter_pin(std::string_view /*pin*/) { return false; }

  // Sending parameters: how long to wait for the network's answer to one
  // part, the pause between the parts of a long SMS, and how often a refused
  // part is tried again.
  virtual int timeout_ms() const = 0;
  virtual int send_delay_ms() const = 0;
  virtual int send_retry() const = 0;
  virtual void set_timeout_ms(int ms) = 0;
  virtual void set_send_delay_ms(int ms) = 0;
  virtual void set_send_retry(int count) = 0;

  // Inbox of the selected memory. kind 2 (received messages) is the only
  // kind there is. REQUIRES for the rest: connected.
  virtual bool open_inbox(int kind) = 0;
  // Reads the received messages of the opened store, joining multi-part
  // SMS. A multi-part SMS whose parts have not all arrived is held back (not
  // listed) for a while, so it is handed out whole at a later read.
  virtual bool read_inbox() = 0;
  // The same read, handing each message to each as soon as it is whole
  // instead of keeping the list: a single SMS when read, a multi-part one
  // when its last part has been read. Memory stays small however many
  // messages the store holds; inbox_count is 0 afterwards. What each throws
  // ends the read and is passed on. The default lists, then hands out.
  virtual bool read_inbox_each(const std::function<void(const InboxItem&)>& each);
  virtual int inbox_count() const = 0;
  // REQUIRES: 1 <= position <= inbox_count(). Positions are those of the
  // last read_inbox and do not move when items are deleted.
  virtual const InboxItem& inbox_item(int position) const = 0;
  // Deletes every part of the item at that position (REQUIRES as above).
  virtual bool delete_item(int position) = 0;
  // Deletes exactly these parts, e.g. what another instance read earlier.
  virtual bool delete_locations(const std::vector<SmsLocation>& locations) = 0;
  // Deletes every message of the selected memory, read or not. Callers that
  // must not lose what arrived after their read use delete_item instead.
  virtual bool delete_all() = 0;

  // Sends one SMS to number ("+" and digits); long or non-GSM texts go as
  // several Unicode or GSM parts. flag 0 is a normal SMS, 1 a flash SMS.
  // Connects first when not connected. True when every part was accepted;
  // on failure the next check_ready reports the error.
  virtual bool send_text(std::string_view number, std::string_view text, int flag) = 0;

  // Safe from another thread while a worker uses the instance: a call that
  // waits on a device that stopped answering ends soon. Afterwards the
  // instance is good for disconnect alone. Default: nothing to end.
  virtual void abort() {}

  // --- New-message notices ---
  // Asks the device to store every new SMS and say where it put it (store
  // and notify), never to hand an SMS over unstored, which would bypass the
  // store. True when the device agreed. REQUIRES: connected. Default: a
  // device without notices, found by polling alone.
  virtual bool enable_new_message_notices() { return false; }

  enum class LineState {
    kQuiet,   // nothing came
    kNotice,  // a new message was announced
    kLost,    // the line has gone (device unplugged or dead)
  };
  // Listens to the line for about max_wait, for the device's unsolicited
  // notices. REQUIRES: connected.
  virtual LineState listen(Millis /*max_wait*/) { return LineState::kQuiet; }
  // How many new-message notices came since the last call, during listen
  // or any other exchange; counting starts afresh.
  virtual int take_new_message_notices() { return 0; }
  // SMS a device delivered to the line instead of storing them (one that
  // ignores the store-and-notify request); handed out once. Such a device
  // has its notices switched off again, so the poll finds the rest.
  virtual std::vector<InboxItem> take_delivered() { return {}; }
};

// Creates a fresh modem per worker; tests swap in their own.
using ModemFactory = std::function<std::unique_ptr<Modem>()>;

// The application name the programs pass to check_ready.
inline constexpr std::string_view kModemAppName = "ZEB Variro";
// The port name of the built-in virtual modem.
inline constexpr std::string_view kVirtualPort = "virtual";

}  // namespace zeb
