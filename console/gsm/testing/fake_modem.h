// A scripted modem for unit tests of the GSM link's timing and queue logic:
// it records what the workers asked of it and answers from a script. Many
// instances (one per worker) share one FakeModemScript, which is safe to use
// from the test thread and the worker threads at once. Test code only.
#pragma once

#include <condition_variable>
#include "common/loop/event_loop.h"
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/modem/modem.h"

namespace zeb::testing {

class FakeModemScript {
 public:
  struct Sent {
    std::string number, text;
  };

  // --- Script (set before the worker runs) ---
  int ready_code = 0;            // what check_ready answers before connecting
  bool connect_ok = true;
  int connect_error_code = 1034;  // when connect fails (2014: the SIM asks for its PIN)
  int connected_ready_code = 0;  // what check_ready answers once connected (2014: PIN)
  int signal = 60;
  int send_delay_ms = 1500;
  int timeout_ms = 30000;
  int send_retry = 2;
  std::set<std::string> refused_texts;  // send_text of these fails (error 2100)
  std::vector<InboxItem> sim_inbox;     // what read_inbox lists for "SM"
  int refused_deletes = 0;              // so many deletes fail first (error 1301)

  // Makes every read_inbox (or send_text) wait until Release(): a worker
  // that hangs on the modem. While one waits, holding() is true; loop, when
  // set, gets an empty task posted then, so VirtualEventLoop::run_until sees it.
  void HoldReads();
  void HoldSends();
  void Release();
  bool holding() const;
  EventLoop* loop = nullptr;

  // --- Record ---
  std::vector<Sent> sent() const;
  int reads() const;        // read_inbox calls
  int deleted_items() const;  // messages deleted one by one (delete_all is never expected)
  int instances() const;    // modems made
  std::vector<std::string> ports() const;  // port of every modem made, in order

  ModemFactory factory();

 private:
  friend class FakeModem;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  void Hold(std::unique_lock<std::mutex>& lock);
  bool hold_reads_ = false;
  bool hold_sends_ = false;
  bool holding_ = false;
  std::vector<Sent> sent_;
  int reads_ = 0;
  int deleted_items_ = 0;
  int instances_ = 0;
  std::vector<std::string> ports_;
};

}  // namespace zeb::testing
