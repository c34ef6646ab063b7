// A night at the venue under the virtual clock: 8 hours, 10,000 guests' SMS
// arriving at random, handed to the intake every 15 s as the inbox poller
// hands over what it read (one loop turn each), moderated by the operator
// once a minute (nine in ten authorised, the rest disregarded), rotated onto
// the screen and rendered by the console's own timers, on the console as the
// program builds itself. Prints resident memory and the database's size at
// the start, the end of each hour and the end, the messages stored and
// shown, and how fast the last hour's SMS went through against the first's
// (SMS handed over per real second of hand-over), to show nothing grows
// without bound over a night.
//
// The poll worker itself is left out (poll_memory_bench measures it): gammu's
// dummy phone tries every one of its ten thousand location files per store
// on each read, a cost no real modem's listing has, and it would be most of
// the night.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_console.h"
#include "console/gsm/get_txt_msg.h"
#include "console/gsm/gsm_link.h"
#include "console/intake/intake.h"
#include "console/moderation/moderation.h"
#include "console/output/output.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using namespace zeb;

constexpr auto kNight = 8h;
constexpr int kSms = 10'000;
constexpr int kGuests = 2'000;
constexpr auto kPollEvery = 15s;
constexpr auto kModerationEvery = 60s;
constexpr auto kSampleEvery = 10min;

const std::vector<std::string>& kTexts = bench::kGuestTexts;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double DatabaseMegabytes(const DataHome& home) {
  std::uintmax_t bytes = 0;
  for (const char* suffix : {"", "-wal"}) {
    std::error_code error;
    const auto size = fs::file_size(home.database().string() + suffix, error);
    if (!error) bytes += size;
  }
  return bytes / (1024.0 * 1024.0);
}

std::int64_t Count(Database& db, const char* sql) { return db.query_one(sql)->at(0).as_int(); }

// The operator's pass over the queue: nine in ten authorised, one disregarded.
void Moderate(Moderation& moderation, Database& db, int& authorised, int& disregarded) {
  for (const Row& row : db.query("SELECT id FROM Messages WHERE State = 'Auth' ORDER BY id")) {
    const std::int64_t id = row.at(0).as_int();
    using Outcome = ModerationQueue::Outcome;
    if (id % 10 == 0) {
      if (moderation.queue.Disregard(id) == Outcome::kDone) ++disregarded;
    } else {
      if (moderation.queue.Authorise(id) == Outcome::kDone) ++authorised;
    }
  }
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("zeb-night-bench-" + std::to_string(::getpid()));
  const DataHome home = bench::SeedBenchHome(root, false);
  bench::BenchConsole console(home, false);
  VirtualEventLoop& loop = console.loop();
  // The SMS come through the hand-over below instead of the dummy phone.
  console.parts().gsm->GetTxtTimer().stop();
  Intake& intake = *console.parts().intake;
  Moderation& moderation = *console.parts().moderation;

  // When each SMS reaches the modem, spread at random over the night.
  std::mt19937 random(2014);
  std::uniform_int_distribution<long> second_of_night(0, std::chrono::seconds(kNight).count() - 1);
  std::vector<long> arrivals(kSms);
  for (long& at : arrivals) at = second_of_night(random);
  std::sort(arrivals.begin(), arrivals.end());

  const double rss_start = ResidentMegabytes();
  const double db_start = DatabaseMegabytes(home);
  const WallTime night_start = loop.wall_now();
  double rss_peak = rss_start;
  std::vector<double> hour_rates, hour_rss;
  Clock::duration handing_over{};
  std::size_t handed_at_hour = 0;
  std::size_t next_sms = 0;
  int authorised = 0, disregarded = 0;
  const auto started = Clock::now();

  for (long second = 1; second <= std::chrono::seconds(kNight).count(); ++second) {
    loop.advance(1s);
    if (second % std::chrono::seconds(kPollEvery).count() == 0) {
      const auto poll_started = Clock::now();
      for (; next_sms < arrivals.size() && arrivals[next_sms] < second; ++next_sms) {
        const int n = static_cast<int>(next_sms);
        intake.ProcessMessage("+4477" + std::to_string(10000000 + n % kGuests),
                              kTexts[static_cast<std::size_t>(n) % kTexts.size()] + " #" + std::to_string(n),
                              ModemTimeText(night_start + std::chrono::seconds(arrivals[next_sms])));
        loop.run_pending();
      }
      handing_over += Clock::now() - poll_started;
    }
    if (second % std::chrono::seconds(kModerationEvery).count() == 0) {
      Moderate(moderation, console.db(), authorised, disregarded);
      loop.run_pending();
    }
    if (second % std::chrono::seconds(kSampleEvery).count() == 0) rss_peak = std::max(rss_peak, ResidentMegabytes());
    if (second % 3600 == 0) {
      hour_rates.push_back((next_sms - handed_at_hour) / std::chrono::duration<double>(handing_over).count());
      hour_rss.push_back(ResidentMegabytes());
      handed_at_hour = next_sms;
      handing_over = {};
    }
  }

  Database& db = console.db();
  const std::int64_t stored = Count(db, "SELECT COUNT(*) FROM Messages") + disregarded;
  const std::int64_t shown = Count(db, "SELECT COUNT(*) FROM Messages WHERE State = 'Authorised'");
  const std::int64_t stacked = Count(db, "SELECT COUNT(*) FROM Messages WHERE State = 'Stack'");
  const std::uint64_t renders = console.parts().output->driver.page_state().version;
  const double rss_end = ResidentMegabytes();
  const double db_end = DatabaseMegabytes(home);
  const double real_seconds = std::chrono::duration<double>(Clock::now() - started).count();
  fs::remove_all(root);

  std::printf("night of %lld virtual hours, %d SMS from %d guests, in %.0f s real time\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::hours>(kNight).count()), kSms, kGuests,
              real_seconds);
  std::printf("resident memory: start %7.1f MB, end %7.1f MB, peak %7.1f MB (end/start %.2f)\n", rss_start, rss_end,
              rss_peak, rss_end / rss_start);
  std::printf("database size:   start %7.2f MB, end %7.2f MB\n", db_start, db_end);
  std::printf("messages stored: %lld of %d; authorised %d, disregarded %d\n", static_cast<long long>(stored), kSms,
              authorised, disregarded);
  std::printf("messages shown:  %lld (still stacked %lld), %llu renders\n", static_cast<long long>(shown),
              static_cast<long long>(stacked), static_cast<unsigned long long>(renders));
  std::printf("resident memory at the end of each hour:");
  for (double mb : hour_rss) std::printf(" %.1f", mb);
  std::printf(" MB\n");
  if (!hour_rates.empty()) {
    std::printf("SMS handed over per real second: first hour %.0f, last hour %.0f, last/first %.2f   (aim 0.8)\n",
                hour_rates.front(), hour_rates.back(), hour_rates.back() / hour_rates.front());
  }
  return stored == kSms && shown > 0 ? 0 : 1;
}
