/*
 * Plays a modem from a script that the test holds. Each FakeModem keeps its own connection state
 * and settings, while answers, failures and counters live in the shared FakeModemScript, so they
 * outlast a single modem. The modem may run on a worker thread while the test looks on, hence
 * script_->mutex_ around the shared state. HoldReads or HoldSends makes the modem stop inside a
 * call until Release, which lets a test act in the middle of a poll or a send.
 */
#include "console/gsm/testing/fake_modem.h"

#include "common/modem/modem_error_codes.h"

namespace zeb::testing {

class FakeModem final : public Modem {
 public:
  explicit FakeModem(std::shared_ptr<FakeModemScript> script) : script_(std::move(script)) {}

  void set_port(std::string port) override {
    port_ = std::move(port);
    std::lock_guard lock(script_->mutex_);
    script_->ports_.push_back(port_);
  }
  void set_baud_rate(int v) override { baud_ = v; }
  void set_data_bits(int v) override { data_bits_ = v; }
  void set_parity(std::string v) override { parity_ = std::move(v); }
  void set_stop_bits(std::string v) override { stop_bits_ = std::move(v); }
  std::string port() const override { return port_; }
  int baud_rate() const override { return baud_; }
  int data_bits() const override { return data_bits_; }
  std::string parity() const override { return parity_; }
  std::string stop_bits() const override { return stop_bits_; }

  void set_message_memory(std::string memory) override { memory_ = std::move(memory); }
  std::string message_memory() const override { return memory_; }

  // Ignores its arguments and answers by state: ready_code before connecting, then a pending send
  // refusal, then connected_ready_code. A ready_code of 0 also clears the last error, as Fail
  // stores 0 and an empty text.
  int check_ready(int, std::string_view) override {
    if (!connected_) {
      std::lock_guard lock(script_->mutex_);
      return Fail(script_->ready_code, script_->ready_code ? "not ready" : "");
    }
    if (send_failed_) {
      // A refusal is reported once; the next call falls through to connected_ready_code.
      send_failed_ = false;
      return Fail(kModemSendRefused, "The network refused the SMS");
    }
    std::lock_guard lock(script_->mutex_);
    if (script_->connected_ready_code != 0) return Fail(script_->connected_ready_code, "SIM PIN required");
    return 0;
  }
  // Success leaves the stored error code and description as they were; only a failure writes them.
  bool connect() override {
    std::lock_guard lock(script_->mutex_);
    connected_ = script_->connect_ok;
    if (!connected_) {
      Fail(script_->connect_error_code,
           script_->connect_error_code == kModemNotAnswering ? "The device does not answer" : "SIM PIN required");
    }
    return connected_;
  }
  bool is_connected() const override { return connected_; }
  void disconnect() override { connected_ = false; }
  int error_code() const override { return code_; }
  std::string error_description() const override { return description_; }

  std::string manufacturer() override { return "Fake"; }
  std::string model() override { return "Phone 1"; }
  std::string imei() override { return "350000000000001"; }
  std::string smsc() override { return "+447000000000"; }
  int signal_strength() override {
    std::lock_guard lock(script_->mutex_);
    return script_->signal;
  }
  int timeout_ms() const override {
    std::lock_guard lock(script_->mutex_);
    return script_->timeout_ms;
  }
  int send_delay_ms() const override {
    std::lock_guard lock(script_->mutex_);
    return script_->send_delay_ms;
  }
  int send_retry() const override {
    std::lock_guard lock(script_->mutex_);
    return script_->send_retry;
  }
  // The setters do nothing, because the getters above answer from the script.
  void set_timeout_ms(int) override {}
  void set_send_delay_ms(int) override {}
  void set_send_retry(int) override {}

  bool open_inbox(int) override { return connected_; }
  bool read_inbox() override {
    std::unique_lock lock(script_->mutex_);
    // Counted before the hold, so reads() already includes a read that is still held.
    ++script_->reads_;
    if (script_->hold_reads_) script_->Hold(lock);
    items_.clear();
    // Copied after the hold, so an SMS added to sim_inbox meanwhile is still read. A memory other
    // than "SM" gives an empty inbox.
    if (memory_ == "SM") items_ = script_->sim_inbox;
    return true;
  }
  int inbox_count() const override { return static_cast<int>(items_.size()); }
  // Positions start at 1. Position 0 or one past the count makes at() throw std::out_of_range.
  const InboxItem& inbox_item(int position) const override { return items_.at(position - 1); }
  bool delete_item(int) override { return delete_locations({}); }
  // Counts successful calls, not locations: three locations in one call add 1. With
  // refused_deletes at 2, two calls fail and the third succeeds. sim_inbox is left alone, so a
  // later read returns the same items.
  bool delete_locations(const std::vector<SmsLocation>&) override {
    std::lock_guard lock(script_->mutex_);
    if (script_->refused_deletes > 0) {
      --script_->refused_deletes;
      Fail(1301, "Invalid location");
      return false;
    }
    ++script_->deleted_items_;
    return true;
  }
  bool delete_all() override { return true; }

  bool send_text(std::string_view number, std::string_view text, int) override {
    std::unique_lock lock(script_->mutex_);
    if (script_->hold_sends_) script_->Hold(lock);
    // Recorded after the hold and even when refused, so sent() lists attempts. The refusal also
    // reaches the caller through the next check_ready.
    script_->sent_.push_back({std::string(number), std::string(text)});
    send_failed_ = script_->refused_texts.contains(std::string(text));
    return !send_failed_;
  }

 private:
  // Returns the code it stores, so check_ready can record and answer in one statement.
  int Fail(int code, std::string description) {
    code_ = code;
    description_ = std::move(description);
    return code;
  }

  std::shared_ptr<FakeModemScript> script_;
  std::string port_, parity_ = "N", stop_bits_ = "1", memory_ = "SM";
  int baud_ = 9600, data_bits_ = 8;
  bool connected_ = false;
  bool send_failed_ = false;
  int code_ = 0;
  std::string description_;
  std::vector<InboxItem> items_;
};

void FakeModemScript::HoldReads() {
  std::lock_guard lock(mutex_);
  hold_reads_ = true;
}

void FakeModemScript::HoldSends() {
  std::lock_guard lock(mutex_);
  hold_sends_ = true;
}

// Ends both kinds of hold at once. The lock is dropped before notifying, so the woken thread does
// not run straight into a locked mutex.
void FakeModemScript::Release() {
  {
    std::lock_guard lock(mutex_);
    hold_reads_ = hold_sends_ = false;
  }
  changed_.notify_all();
}

bool FakeModemScript::holding() const {
  std::lock_guard lock(mutex_);
  return holding_;
}

// The caller must own the lock. wait() gives it up while blocked, which is what lets the test call
// holding() and Release(), and has it again on return.
void FakeModemScript::Hold(std::unique_lock<std::mutex>& lock) {
  holding_ = true;
  // An empty task gives the loop something to run, so a test waiting on it can notice that
  // holding_ is now true.
  if (loop) loop->post([] {});
  // Waits for both flags, so a held read also stays while only sends are held.
  changed_.wait(lock, [&] { return !hold_reads_ && !hold_sends_; });
  holding_ = false;
}

// Returns a copy made under the lock, which the test can go through while the modem adds more.
std::vector<FakeModemScript::Sent> FakeModemScript::sent() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

int FakeModemScript::reads() const {
  std::lock_guard lock(mutex_);
  return reads_;
}

int FakeModemScript::deleted_items() const {
  std::lock_guard lock(mutex_);
  return deleted_items_;
}

int FakeModemScript::instances() const {
  std::lock_guard lock(mutex_);
  return instances_;
}

std::vector<std::string> FakeModemScript::ports() const {
  std::lock_guard lock(mutex_);
  return ports_;
}

ModemFactory FakeModemScript::factory() {
  // The script must outlive the modems; tests keep it in a shared_ptr-free
  // member, so the modems borrow it through a non-owning shared_ptr.
  std::shared_ptr<FakeModemScript> self(this, [](FakeModemScript*) {});
  return [this, self]() -> std::unique_ptr<Modem> {
    {
      std::lock_guard lock(mutex_);
      // Counts modems made, not connections: a modem that is kept and used again leaves
      // instances() unchanged.
      ++instances_;
    }
    return std::make_unique<FakeModem>(self);
  };
}

}  // namespace zeb::testing
