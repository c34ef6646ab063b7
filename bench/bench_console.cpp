/*
 * Seeds a data home on disk and brings a whole console up on it under a virtual clock. Callers
 * seed first, fill the database next and construct BenchConsole last, because its constructor
 * opens what the earlier steps left on disk. Guest numbers follow from an index, so a benchmark
 * can address a registered guest without a look-up.
 */
#include "bench_console.h"

#include <fstream>
#include <stdexcept>

#include "common/encoder/stored_text.h"
#include "common/text/date_format.h"
#include "console/core/home_seeding.h"

namespace zeb::bench {

namespace fs = std::filesystem;

constexpr const char* kSessionStamp = "2014-Mar-07-Friday-21-05";

DataHome SeedBenchHome(const fs::path& root, bool event_log) {
  // Deletes whatever root held, so pass a folder only the benchmark uses.
  fs::remove_all(root);
  const DataHome home(root);
  const auto assets = FindAssets({}, {});
  if (!assets) throw std::runtime_error("no shipped files found to seed the home");
  SeedDataHome(home, *assets);
  for (const auto& dir : {home.conf(), home.logs(), home.data()}) fs::create_directories(dir);
  std::ofstream ini(home.zebconf_ini(), std::ios::binary);
  ini << "[SETUP]\r\nRunConf=0\r\nATT=1\r\nAutoSession=1\r\nComPort=virtual\r\nLastBackup="
      << FormatShortDate(VirtualEventLoop::default_wall_start()) << "\r\nEventLog=" << (event_log ? 1 : 0)
      << "\r\n[STYLE]\r\nMessageTemplate=800x600\\Blue Whirl\\6 MSG.htm\r\n"
      << "QuickTemplate=800x600\\Blue Circles\\1 MSG.htm\r\n";
  return home;
}

// Keeps eight digits after the prefix for i from 0 to 89,999,999: 42 gives "+447710000042".
std::string GuestPhone(int i) { return "+4477" + std::to_string(10000000 + i); }

// Opens no transaction itself; hold one around large counts, or each insert commits separately.
void AddGuests(Database& db, int count) {
  for (int i = 0; i < count; ++i) {
    db.execute("INSERT INTO Numbers (UserNumber, ScreenName, SessionName, Joined, LastUsed) VALUES (?, ?, ?, ?, ?)",
               EncodeStoredText(GuestPhone(i)), "Guest" + std::to_string(i), "Bench", "2014-03-07 20:00:00.000",
               "2014-03-07 20:00:00.000");
  }
}

// Members are built in the header's declaration order; ctx_ and parts_ take the earlier ones, so
// they must stay declared after them.
BenchConsole::BenchConsole(const DataHome& home, bool event_log)
    : home_(home),
      db_(home.database()),
      logs_(home.logs(), kSessionStamp, "4.0.0.1", {.event_log = event_log}, loop_),
      events_(loop_),
      notifier_(events_),
      ui_(notifier_),
      progress_(notifier_),
      ctx_{.loop = loop_, .home = home_, .zebconf = IniFile(home.zebconf_ini()), .settings = settings_,
           .options = options_, .db = db_, .logs = logs_, .ui = ui_, .notifier = notifier_},
      parts_(ctx_, hooks_, progress_, CoreServices{}) {
  ctx_.session.stamp = kSessionStamp;
  parts_.main_window->Start();
  // Virtual time, so start-up's ten seconds need no real wait.
  loop_.advance(Millis(10'000));
  if (parts_.main_window->phase() != ConsolePhase::kRunning) throw std::runtime_error("start-up did not finish");
}

}  // namespace zeb::bench
