// Messages per second through ProcessMessage: a real database file holding
// 10,000 guests, 1,000 filtered and 100 safe words, plain screen messages
// from known guests (each one encoded, de-duplicated, registered, filtered,
// checked for a ban, classified, logged and stored), on one core. Also the
// word filter alone and first messages from new numbers.
//
// The clock is virtual and moves one millisecond per message: log entries
// are keyed by the millisecond, and a modem never delivers two messages in
// one, so this measures the work and not key collisions.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/encoder/stored_text.h"
#include "common/ini/ini_file.h"
#include "common/logs/event_logs.h"
#include "common/loop/virtual_event_loop.h"
#include "common/settings/settings.h"
#include "common/text/date_format.h"
#include "console/core/console_context.h"
#include "console/intake/intake.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kGuests = 10'000;
constexpr int kFilteredWords = 1'000;
constexpr int kSafeWords = 100;
constexpr int kMessages = 20'000;
constexpr int kNewGuests = 5'000;
constexpr int kFilterRuns = 100'000;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string Phone(int i) { return "+4477" + std::to_string(10000000 + i); }

std::string RandomWord(std::mt19937& random, int min_length, int max_length) {
  std::uniform_int_distribution<int> length(min_length, max_length), letter('a', 'z');
  std::string word;
  for (int n = length(random); n > 0; --n) word += static_cast<char>(letter(random));
  return word;
}

// A list file as the operator's edits leave it.
void WriteWordList(const fs::path& file, const std::vector<std::string>& words) {
  std::ofstream out(file, std::ios::binary);
  out << "[Words]\r\n";
  for (const auto& word : words) out << word << "=Fri 07 Mar - 09:00:00 pm\r\n";
}

}  // namespace

int main() {
  using namespace zeb;
  const fs::path root = fs::temp_directory_path() / ("zeb-intake-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const DataHome home(root);
  for (const auto& dir : {home.conf(), home.logs(), home.data()}) fs::create_directories(dir);

  std::mt19937 random(42);
  std::vector<std::string> filtered;
  for (int i = 0; i < kFilteredWords; ++i) filtered.push_back(RandomWord(random, 3, 7));
  std::vector<std::string> safe;  // longer words around a filtered one, as "class" around "ass"
  for (int i = 0; i < kSafeWords; ++i) safe.push_back(RandomWord(random, 1, 2) + filtered[i * 7] + RandomWord(random, 1, 2));
  WriteWordList(home.word_filter_ini(), filtered);
  WriteWordList(home.safe_words_ini(), safe);

  IniFile zebconf(home.zebconf_ini());
  WriteSetting(zebconf, setting::RunConf, false);
  Settings settings = LoadZebConf(zebconf);
  double plain_rate = 0, new_guest_rate = 0, filter_rate = 0;
  std::size_t stored = 0;
  {
    VirtualEventLoop loop;
    Database db(home.database());
    {
      Transaction fill(db);
      for (int i = 0; i < kGuests; ++i) {
        db.execute("INSERT INTO Numbers (UserNumber, ScreenName, SessionName, Joined, LastUsed) VALUES (?, ?, ?, ?, ?)",
                   EncodeStoredText(Phone(i)), "Guest" + std::to_string(i), "Bench", "2024-01-01 20:00:00.000",
                   "2024-01-01 20:00:00.000");
      }
      fill.commit();
    }
    SetupOptions options = LoadSetupOptions(db);
    EventLogs logs(home.logs(), "2024-Mar-07-Friday-21-00", "4.0.0.1", {}, loop);
    RecordingNotifier notifier;
    ConsoleUi ui(notifier);
    ConsoleContext ctx{.loop = loop, .home = home, .zebconf = zebconf, .settings = settings, .options = options,
                       .db = db, .logs = logs, .ui = ui, .notifier = notifier};
    ctx.session = {"2024-Mar-07-Friday-21-00", "Bench", "Friday"};
    ctx.counters.UserCount = kGuests;
    Intake intake(ctx);
    intake.Install();
    intake.LoadWordLists();

    const std::vector<std::string> texts = {
        "Happy birthday Sarah from all of us at table six!",
        "Can we have some Oasis please DJ, it's been a long week",
        "Shout out to the bar staff, best night out in ages",
        "Who owns the red car outside? Your lights are on",
        "Mike loves Jenny xx",
        "Anyone up for karaoke after this? Meet by the door at 11",
    };
    std::uniform_int_distribution<int> guest(0, kGuests - 1);
    const auto start = Clock::now();
    for (int i = 0; i < kMessages; ++i) {
      loop.advance(Millis(1));
      intake.ProcessMessage(Phone(guest(random)), texts[static_cast<std::size_t>(i) % texts.size()],
                            "07/03/2024 21:" + std::to_string(i));
      notifier.notices.clear();
    }
    plain_rate = kMessages / SecondsSince(start);
    stored = static_cast<std::size_t>(db.query_one("SELECT COUNT(*) FROM Messages")->at(0).as_int());

    const auto new_start = Clock::now();
    for (int i = 0; i < kNewGuests; ++i) {
      loop.advance(Millis(1));
      intake.ProcessMessage(Phone(kGuests + i), "First time here!", "07/03/2024 22:00");
      notifier.notices.clear();
    }
    new_guest_rate = kNewGuests / SecondsSince(new_start);

    const auto filter_start = Clock::now();
    std::size_t check = 0;
    for (int i = 0; i < kFilterRuns; ++i)
      check += intake.word_filter().FilterText(texts[static_cast<std::size_t>(i) % texts.size()]).size();
    filter_rate = kFilterRuns / SecondsSince(filter_start);
    if (check == 0) return 1;
  }
  fs::remove_all(root);

  std::printf("ProcessMessage, plain messages: %10.0f per second (%d guests, %d filtered + %d safe words)\n",
              plain_rate, kGuests, kFilteredWords, kSafeWords);
  std::printf("ProcessMessage, new numbers:    %10.0f per second\n", new_guest_rate);
  std::printf("FilterText alone:               %10.0f per second\n", filter_rate);
  std::printf("aim 5000 plain messages/s:      %10.1fx\n", plain_rate / 5000);
  return stored == static_cast<std::size_t>(kMessages) ? 0 : 1;
}
