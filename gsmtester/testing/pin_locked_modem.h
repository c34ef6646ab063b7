// A modem whose SIM asks for its PIN: every connect fails with code 2014.
// gammu's dummy phone has no PIN, so this stands in for a real one in the
// tests of what the tester does then.
#pragma once

#include <atomic>

#include "common/modem/modem.h"
#include "common/modem/modem_error_codes.h"

namespace zeb::testing {

// Stands in for a modem in tests by keeping the settings it is given and failing whatever needs a
// connection. The error code starts at 0 and is set by connect, which send_text also goes through;
// from then on check_ready, error_code and error_description report the PIN failure. Nothing
// resets the code, not even disconnect. The inbox calls fail without touching it, so before the
// first connect they return false while the code is still 0.
class PinLockedModem final : public Modem {
 public:
  // The counter belongs to the caller and must outlive this object; null means no counting. Being
  // atomic, it can be read by a test while another thread connects.
  explicit PinLockedModem(std::atomic<int>* connects = nullptr) : connects_(connects) {}

  void set_port(std::string port) override { serial_.port = std::move(port); }
  void set_baud_rate(int rate) override { serial_.baud_rate = rate; }
  void set_data_bits(int bits) override { serial_.data_bits = bits; }
  void set_parity(std::string parity) override { serial_.parity = std::move(parity); }
  void set_stop_bits(std::string bits) override { serial_.stop_bits = std::move(bits); }
  std::string port() const override { return serial_.port; }
  int baud_rate() const override { return serial_.baud_rate; }
  int data_bits() const override { return serial_.data_bits; }
  std::string parity() const override { return serial_.parity; }
  std::string stop_bits() const override { return serial_.stop_bits; }
  void set_message_memory(std::string memory) override { memory_ = std::move(memory); }
  std::string message_memory() const override { return memory_; }
  // Ignores its arguments and makes no attempt of its own: 0 before the first connect, the PIN
  // code after it.
  int check_ready(int, std::string_view) override { return code_; }
  bool connect() override {
    if (connects_) ++*connects_;
    code_ = kModemPinRequired;
    return false;
  }
  bool is_connected() const override { return false; }
  void disconnect() override {}
  int error_code() const override { return code_; }
  std::string error_description() const override { return code_ ? "The SIM asks for its PIN." : ""; }
  std::string manufacturer() override { return {}; }
  std::string model() override { return {}; }
  std::string imei() override { return {}; }
  std::string smsc() override { return {}; }
  int signal_strength() override { return -1; }
  int timeout_ms() const override { return 0; }
  int send_delay_ms() const override { return 0; }
  int send_retry() const override { return 0; }
  void set_timeout_ms(int) override {}
  void set_send_delay_ms(int) override {}
  void set_send_retry(int) override {}
  bool open_inbox(int) override { return false; }
  bool read_inbox() override { return false; }
  int inbox_count() const override { return 0; }
  // Returns a reference and there is no item to refer to, so it throws for whatever index is
  // given.
  const InboxItem& inbox_item(int) const override { throw std::out_of_range("no inbox"); }
  bool delete_item(int) override { return false; }
  bool delete_locations(const std::vector<SmsLocation>&) override { return false; }
  bool delete_all() override { return false; }
  // Counts as one more connect attempt and leaves the PIN code set, as a failed connect does.
  bool send_text(std::string_view, std::string_view, int) override { return connect(); }

 private:
  std::atomic<int>* connects_;
  SerialSettings serial_;
  std::string memory_ = "SM";
  int code_ = 0;
};

}  // namespace zeb::testing
