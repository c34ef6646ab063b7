// Rates of the shared file and text code: single-key settings writes, log
// appends (one millisecond apart and in a burst within one millisecond, and
// what they would cost as whole-file rewrites), date formatting.
// Prints rates; not a test.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/ini/ini_appender.h"
#include "common/ini/ini_file.h"
#include "common/logs/event_logs.h"
#include "common/loop/virtual_event_loop.h"
#include "common/text/date_format.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs body(i) until min_seconds have passed; returns calls per second.
template <class Body>
double Rate(double min_seconds, Body body) {
  const auto start = Clock::now();
  long long calls = 0;
  double elapsed = 0;
  do {
    for (int k = 0; k < 16; ++k) body(calls++);
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < min_seconds);
  return static_cast<double>(calls) / elapsed;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/zeb-common-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const fs::path folder = pattern;

  // Settings: one key rewritten in a 200-key file (each write is a whole,
  // synced, atomic replacement).
  zeb::IniFile settings(folder / "zebconf.ini");
  {
    std::string content = "[SETUP]\r\n";
    for (int i = 0; i < 200; ++i) content += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\r\n";
    zeb::ReplaceFileAtomically(settings.path(), content);
  }
  const double ini_rate =
      Rate(1.0, [&](long long i) { settings.write_int("SETUP", "Key" + std::to_string(i % 200), i); });
  std::printf("INI single-key writes, 200-key file:    %10.0f /s\n", ini_rate);

  // Logs: entries one millisecond apart through EventLogs (O(1) appends).
  zeb::VirtualEventLoop clock;
  zeb::EventLogs logs(folder, "2014-Mar-07-Friday-21-05", "4.0.0.1", {.event_log = true}, clock);
  const double log_rate = Rate(1.0, [&](long long) {
    clock.advance(std::chrono::milliseconds(1));
    logs.WriteEventLog("process_message");
  });
  const auto log_entries = zeb::IniFile(logs.event_log_path()).keys("EventLog").size();
  std::printf("Event log appends:                      %10.0f /s (%zu entries)\n", log_rate, log_entries);

  // A burst in one millisecond: numbered keys, so every entry is kept and
  // still appended.
  const double burst_rate = Rate(1.0, [&](long long) { logs.WriteEventLog("process_message"); });
  const auto burst_entries = zeb::IniFile(logs.event_log_path()).keys("EventLog").size() - log_entries;
  std::printf("Event log, burst in one millisecond:    %10.0f /s (%zu entries kept, %.2f of the rate above)\n",
              burst_rate, burst_entries, burst_rate / log_rate);

  // The same log file grown further by whole-file rewrites, for the ratio.
  zeb::IniFile rewritten(logs.event_log_path());
  const double rewrite_rate = Rate(1.0, [&](long long i) {
    rewritten.write("EventLog", "rewrite " + std::to_string(i), " process_message");
  });
  std::printf("Same log, whole-file rewrites instead:  %10.0f /s (append is %.0fx faster)\n", rewrite_rate,
              log_rate / rewrite_rate);

  const zeb::WallTime t = zeb::MakeLocalTime(2014, 3, 7, 21, 5, 9, 42);
  std::size_t sink = 0;
  const double date_rate =
      Rate(0.5, [&](long long i) { sink += zeb::FormatDateTime(zeb::kErrorLogKeyFormat, t + std::chrono::milliseconds(i)).size(); });
  std::printf("Date formats (error log key):           %10.0f /s (%zu)\n", date_rate, sink % 10);

  fs::remove_all(folder);
  return 0;
}
