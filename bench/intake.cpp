// Messages per second through the intake of a whole console, built as the
// program builds itself (ConsoleSubsystems: moderation, rotation, counts,
// output and logs installed) and started through its start-up: a real
// database file holding 10,000 guests, 1,000 filtered and 100 safe words,
// and a moderation queue already holding 0, 1,000, 5,000 or 20,000
// messages, as a night goes on. Every SMS is one loop turn, as the inbox
// poller's hand-over is; the clock moves one millisecond per ten SMS, as a
// modem's stored messages arrive in a burst. Run with the event log off
// and on. Also first messages from new numbers, the word filter alone, and
// one SMS's statements run straight through SQLite, which shows how much of
// the time is the database's own on the machine at hand.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/encoder/stored_text.h"
#include "bench_console.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace zeb;

constexpr int kGuests = 10'000;
constexpr int kFilteredWords = 1'000;
constexpr int kSafeWords = 100;
constexpr int kMessagesPerRun = 4'000;
constexpr int kChunks = 8;  // a run's rate is the median of its chunks'
constexpr int kSmsPerMillisecond = 10;
constexpr int kNewGuests = 2'000;
constexpr int kFilterRuns = 100'000;
constexpr int kQueueSizes[] = {0, 1'000, 5'000, 20'000};

const std::vector<std::string>& kTexts = bench::kGuestTexts;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Messages per second over kMessagesPerRun calls of one_sms(i): the median of
// kChunks equal chunks, so a moment's stall of a shared machine does not
// pass for a slowdown of the intake (a real one shows in every chunk).
template <typename OneSms>
double MedianChunkRate(OneSms one_sms) {
  constexpr int kPerChunk = kMessagesPerRun / kChunks;
  std::vector<double> rates;
  for (int chunk = 0; chunk < kChunks; ++chunk) {
    const auto start = Clock::now();
    for (int i = chunk * kPerChunk; i < (chunk + 1) * kPerChunk; ++i) one_sms(i);
    rates.push_back(kPerChunk / SecondsSince(start));
  }
  std::sort(rates.begin(), rates.end());
  return (rates[kChunks / 2 - 1] + rates[kChunks / 2]) / 2;
}

std::string Phone(int i) { return bench::GuestPhone(i); }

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

// The home of one run: 10,000 guests, the word lists, and the messages of
// earlier in the night still waiting for the operator.
DataHome PrepareHome(const fs::path& root, bool event_log, int awaiting) {
  const DataHome home = bench::SeedBenchHome(root, event_log);
  std::mt19937 random(42);
  std::vector<std::string> filtered;
  for (int i = 0; i < kFilteredWords; ++i) filtered.push_back(RandomWord(random, 3, 7));
  std::vector<std::string> safe;  // longer words around a filtered one, as "class" around "ass"
  for (int i = 0; i < kSafeWords; ++i) safe.push_back(RandomWord(random, 1, 2) + filtered[i * 7] + RandomWord(random, 1, 2));
  WriteWordList(home.word_filter_ini(), filtered);
  WriteWordList(home.safe_words_ini(), safe);

  Database db(home.database());
  Transaction fill(db);
  bench::AddGuests(db, kGuests);
  // Messages of earlier in the night, still waiting for the operator.
  for (int i = 0; i < awaiting; ++i) {
    db.execute("INSERT INTO Messages (Number, UserID, User, Msg, Time, State, TimeStamp) VALUES (?, ?, ?, ?, ?, 'Auth', ?)",
               EncodeStoredText(Phone(i % kGuests)), std::to_string(i % kGuests + 1), "Guest" + std::to_string(i),
               kTexts[static_cast<std::size_t>(i) % kTexts.size()], "07/03/2014 20:" + std::to_string(i),
               "2014-03-07 20:00:00.000");
  }
  fill.commit();
  return home;
}

// The console of one run; each SMS as the poller hands it over.
class IntakeConsole {
 public:
  IntakeConsole(const DataHome& home, bool event_log) : console_(home, event_log) {}

  // One loop turn.
  void Sms(const std::string& number, const std::string& text, const std::string& time_text) {
    intake().ProcessMessage(number, text, time_text);
    console_.loop().run_pending();
    if (++in_this_millisecond_ == kSmsPerMillisecond) {
      in_this_millisecond_ = 0;
      console_.loop().advance(Millis(1));
    }
  }

  std::int64_t Awaiting() {
    return console_.db().query_one("SELECT COUNT(*) FROM Messages WHERE State = 'Auth'")->at(0).as_int();
  }
  Intake& intake() { return *console_.parts().intake; }

 private:
  bench::BenchConsole console_;
  int in_this_millisecond_ = 0;
};

struct Run {
  double rate = 0;
  bool stored_all = false;
};

Run PlainMessages(IntakeConsole& console, int sent_before) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> guest(0, kGuests - 1);
  const std::int64_t before = console.Awaiting();
  Run run{.rate = MedianChunkRate([&](int i) {
    const int n = sent_before + i;
    console.Sms(Phone(guest(random)), kTexts[static_cast<std::size_t>(n) % kTexts.size()],
                "07/03/2014 21:" + std::to_string(n));
  })};
  run.stored_all = console.Awaiting() - before == kMessagesPerRun;
  return run;
}

// The statements one plain SMS costs, straight through the database on a
// home filled the same way: the floor the intake's own work adds to.
double SqliteAlone(const DataHome& home) {
  Database db(home.database());
  std::mt19937 random(7);
  std::uniform_int_distribution<int> guest(0, kGuests - 1);
  return MedianChunkRate([&](int i) {
    const std::string number = EncodeStoredText(Phone(guest(random)));
    const std::string time_text = "07/03/2014 21:" + std::to_string(i);
    const std::string& text = kTexts[static_cast<std::size_t>(i) % kTexts.size()];
    Transaction sms(db);
    db.execute("INSERT OR IGNORE INTO HandledSms (Identity, Handled) VALUES (?, ?)",
               number + ": " + text + " - " + time_text, "2014-03-07 21:05:10.000");
    db.execute("UPDATE Numbers SET LastUsed = ? WHERE UserNumber = ?", "2014-03-07 21:05:10.000", number);
    db.query_one("SELECT 1 FROM Numbers WHERE UserNumber = ? AND Banned = 1 LIMIT 1", number);
    const auto row = db.query_one(
        "SELECT ID, ScreenName, Gender, ActiveChatUser FROM Numbers WHERE UserNumber = ? ORDER BY ID LIMIT 1", number);
    db.query_one("SELECT 1 FROM Messages WHERE Number = ? AND Time = ? AND Msg = ? COLLATE BINARY LIMIT 1", number,
                 time_text, text);
    db.execute(
        "INSERT INTO Messages (Number, UserID, User, Gender, Msg, Time, State, TimeStamp, ActiveChatUser, "
        "BubbleTracker) VALUES (?, ?, ?, ?, ?, ?, 'Auth', ?, ?, 0)",
        number, row->at(0).as_int(), row->at(1).as_text(), row->at(2).as_text(), text, time_text,
        "2014-03-07 21:05:10.000", row->at(3).as_int());
    sms.commit();
  });
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("zeb-intake-bench-" + std::to_string(::getpid()));
  bool ok = true;
  double new_guest_rate = 0, filter_rate = 0, sqlite_rate = 0, intake_off_rate = 0;

  for (const bool event_log : {false, true}) {
    std::vector<double> rates;
    for (const int awaiting : kQueueSizes) {
      IntakeConsole console(PrepareHome(root, event_log, awaiting), event_log);
      const Run run = PlainMessages(console, 0);
      ok = ok && run.stored_all;
      rates.push_back(run.rate);
      if (!event_log && awaiting == kQueueSizes[1]) intake_off_rate = run.rate;
      std::printf("intake, event log %-3s, %6d awaiting: %8.0f messages/s\n", event_log ? "on" : "off", awaiting,
                  run.rate);
      std::fflush(stdout);

      if (!event_log && awaiting == 0) {
        const auto start = Clock::now();
        for (int i = 0; i < kNewGuests; ++i) console.Sms(Phone(kGuests + i), "First time here!", "07/03/2014 22:00");
        new_guest_rate = kNewGuests / SecondsSince(start);

        const auto filter_start = Clock::now();
        std::size_t check = 0;
        for (int i = 0; i < kFilterRuns; ++i)
          check += console.intake().word_filter().FilterText(kTexts[static_cast<std::size_t>(i) % kTexts.size()]).size();
        filter_rate = kFilterRuns / SecondsSince(filter_start);
        ok = ok && check > 0;
      }
    }
    const double aim = event_log ? 2000 : 5000;
    double lowest = rates.front();
    for (double rate : rates) lowest = std::min(lowest, rate);
    std::printf("intake, event log %-3s, last/first: %8.2f    (aim 0.8)\n", event_log ? "on" : "off",
                rates.back() / rates.front());
    std::printf("intake, event log %-3s, slowest:    %8.1fx   (aim %.0f messages/s)\n", event_log ? "on" : "off",
                lowest / aim, aim);
  }
  sqlite_rate = SqliteAlone(PrepareHome(root, false, kQueueSizes[1]));
  fs::remove_all(root);

  std::printf("the same statements, SQLite alone: %8.0f messages/s (%d awaiting)\n", sqlite_rate, kQueueSizes[1]);
  std::printf("intake (event log off) / SQLite alone: %5.2f\n", intake_off_rate / sqlite_rate);
  std::printf("first messages from new numbers:  %8.0f per second\n", new_guest_rate);
  std::printf("FilterText alone:                 %8.0f per second (%d filtered + %d safe words)\n", filter_rate,
              kFilteredWords, kSafeWords);
  return ok ? 0 : 1;
}
