// The console as the composition root builds it (every subsystem installed
// through ConsoleSubsystems), on a virtual loop and a real data home, started
// through its start-up: what the benchmarks measure the users' path on.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/ini/ini_file.h"
#include "common/logs/event_logs.h"
#include "common/loop/virtual_event_loop.h"
#include "common/settings/paths.h"
#include "common/settings/settings.h"
#include "console/app/console_subsystems.h"
#include "console/core/event_stream_notifier.h"
#include "console/server/event_stream.h"

namespace zeb::bench {

// What guests text on a night out, for the benchmarks' SMS.
inline const std::vector<std::string> kGuestTexts = {
    "Happy birthday Sarah from all of us at table six!",
    "Can we have some Oasis please DJ, it's been a long week",
    "Shout out to the bar staff, best night out in ages",
    "Who owns the red car outside? Your lights are on",
    "Mike loves Jenny xx",
    "Anyone up for karaoke after this? Meet by the door at 11",
};

// Empties root and makes it a home that starts through without a page: the
// shipped files, the session named after the weekday, the terms agreed, no
// backup due, the built-in virtual modem as the port, the event log as
// asked. Fill its database before building a BenchConsole on it.
DataHome SeedBenchHome(const std::filesystem::path& root, bool event_log);

// Milliseconds from start until now, on the steady clock.
inline double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A guest's number in the benchmarks: "+447710000000" onwards.
std::string GuestPhone(int i);
// Registers count guests (GuestPhone(0) onwards), as earlier in the night.
void AddGuests(Database& db, int count);

class BenchConsole {
 public:
  // Builds every subsystem and runs start-up to its end.
  BenchConsole(const DataHome& home, bool event_log);
  BenchConsole(const BenchConsole&) = delete;
  BenchConsole& operator=(const BenchConsole&) = delete;

  VirtualEventLoop& loop() { return loop_; }
  ConsoleContext& ctx() { return ctx_; }
  Database& db() { return db_; }
  ConsoleSubsystems& parts() { return parts_; }

 private:
  VirtualEventLoop loop_;
  DataHome home_;
  Settings settings_;
  SetupOptions options_;
  Database db_;
  EventLogs logs_;
  EventStream events_;
  EventStreamNotifier notifier_;
  ConsoleUi ui_;
  StartupProgress progress_;
  ConsoleContext ctx_;
  LifecycleHooks hooks_;
  ConsoleSubsystems parts_;
};

}  // namespace zeb::bench
