// How long a guest's SMS takes from the modem to the screen: from the moment
// the modem has stored it to its row in Messages and to the rendered output
// page, through the whole console as the program builds itself
// (ConsoleSubsystems, started through its start-up; auto authorisation on,
// the message display interval at "0") on a database of a long night
// (10,000 guests, 5,000 messages of earlier on).
//
// It runs on the real clock: the console's loop is paced to it, so the poll
// (15 s), the rotation (500 ms) and the output tick (1 s) keep their real
// pace while the modem workers talk to
//   - a modem answering on a pseudo terminal through gammu's AT driver, with
//     new-message notices ("+CMTI") and without them (polling only), and
//   - the virtual modem (gammu's dummy phone), an SMS from the test phone
//     (read at once) and one put in its store unannounced (polling only).
// N SMS per run, one every spacing; prints the median and the 95th
// percentile of both delays, the runs side by side.
//
//   latency_bench [N=100] [spacing_ms=1600]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_console.h"
#include "real_pace.h"
#include "common/encoder/stored_text.h"
#include "common/modem/testing/scripted_at_modem.h"
#include "common/modem/virtual_modem.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace zeb;

constexpr int kGuests = 10'000;
constexpr int kEarlierMessages = 5'000;
constexpr auto kGiveUp = std::chrono::seconds(60);

std::string Phone(int i) { return bench::GuestPhone(i); }

DataHome LongNightHome(const fs::path& root) {
  const DataHome home = bench::SeedBenchHome(root, /*event_log=*/false);
  const IniFile zebconf(home.zebconf_ini());
  WriteSetting(zebconf, setting::AutoMSG, true);
  WriteSetting(zebconf, setting::MSGInterval, 0);  // "0": 500 ms
  Database db(home.database());
  Transaction fill(db);
  bench::AddGuests(db, kGuests);
  for (int i = 0; i < kEarlierMessages; ++i) {
    db.execute("INSERT INTO Messages (Number, UserID, User, Msg, Time, State, TimeStamp) VALUES (?, ?, ?, ?, ?, 'Authorised', ?)",
               EncodeStoredText(Phone(i % kGuests)), std::to_string(i % kGuests + 1), "Guest" + std::to_string(i),
               "Earlier message " + std::to_string(i), "07/03/2014 20:00:00", "2014-03-07 20:00:00.000");
  }
  fill.commit();
  return home;
}

struct Sample {
  Clock::time_point received;
  std::optional<Clock::time_point> stored, rendered;
};

struct Figures {
  double stored_median = 0, stored_p95 = 0, rendered_median = 0, rendered_p95 = 0;
  int lost = 0;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
  return values[at];
}

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

enum class Path { kAtNotices, kAtPolling, kVirtualTestPhone, kVirtualPolling };

const char* PathName(Path path) {
  switch (path) {
    case Path::kAtNotices: return "AT modem, notices";
    case Path::kAtPolling: return "AT modem, polling only";
    case Path::kVirtualTestPhone: return "virtual modem, test phone";
    case Path::kVirtualPolling: return "virtual modem, polling only";
  }
  return "";
}

Figures Run(Path path, int count, std::chrono::milliseconds spacing) {
  const fs::path root = fs::temp_directory_path() / ("zeb-latency-bench-" + std::to_string(::getpid()));
  const DataHome home = LongNightHome(root);
  std::optional<testing::ScriptedAtModem> at_modem;
  if (path == Path::kAtNotices || path == Path::kAtPolling) {
    at_modem.emplace();
    at_modem->SetNoticesOffered(path == Path::kAtNotices);
  }
  Figures figures;
  {
    bench::BenchConsole console(home, /*event_log=*/false);
    ConsoleSubsystems& parts = console.parts();
    bench::RealPace pace(console.loop());
    std::map<std::string, Sample> samples;

    parts.gsm->set_process_message([&](const std::string& sender, const std::string& text, const std::string& time) {
      parts.intake->ProcessMessage(sender, text, time);
      auto sample = samples.find(text);
      if (sample != samples.end() && !sample->second.stored) sample->second.stored = Clock::now();
    });
    parts.output->driver.add_render_listener([&] {
      const auto now = Clock::now();
      for (int k = 1; k <= console.ctx().DisplayCount; ++k) {
        auto sample = samples.find(console.ctx().displayed.entry(k).Msg);
        if (sample != samples.end() && !sample->second.rendered) sample->second.rendered = now;
      }
    });

    if (at_modem) parts.gsm->set_serial({at_modem->device(), 115200, 8, "N", "1"});
    parts.gsm->GetTxtTimerTimer();
    if (!pace.RunUntil([&] { return parts.gsm->connection_held() && !parts.gsm->modem_busy(); }, kGiveUp)) {
      std::fprintf(stderr, "%s: the modem did not connect\n", PathName(path));
      std::exit(1);
    }
    VirtualModemFolder folder(VirtualModemFolder::default_root(home.root()));
    for (int i = 0; i < count; ++i) {
      const std::string number = Phone(i % kGuests);
      const std::string text = "Latency check " + std::to_string(i) + " from table " + std::to_string(i % 20);
      samples[text] = Sample{.received = Clock::now()};
      switch (path) {
        case Path::kAtNotices:
        case Path::kAtPolling:
          at_modem->ReceiveSms("SM", number, text, console.ctx().loop.wall_now());
          break;
        case Path::kVirtualTestPhone:
          parts.test_phone->ReceiveSms(number, text);
          break;
        case Path::kVirtualPolling:
          if (parts.gsm->modem_busy()) {
            pace.RunUntil([&] { return !parts.gsm->modem_busy(); }, kGiveUp);
            samples[text].received = Clock::now();
          }
          folder.put_incoming_sms(number, text, "SM", console.ctx().loop.wall_now());
          break;
      }
      pace.RunFor(spacing);
    }
    pace.RunUntil(
        [&] {
          return std::all_of(samples.begin(), samples.end(), [](const auto& s) { return s.second.rendered.has_value(); });
        },
        kGiveUp);

    std::vector<double> stored, rendered;
    for (const auto& [text, sample] : samples) {
      if (!sample.stored || !sample.rendered) {
        ++figures.lost;
        continue;
      }
      stored.push_back(Millis(*sample.stored - sample.received));
      rendered.push_back(Millis(*sample.rendered - sample.received));
    }
    figures = Figures{Percentile(stored, 0.5), Percentile(stored, 0.95), Percentile(rendered, 0.5),
                      Percentile(rendered, 0.95), figures.lost};
    parts.gsm->Close();
    pace.RunUntil([&] { return !parts.gsm->modem_busy() && !parts.gsm->listening(); }, kGiveUp);
  }
  fs::remove_all(root);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100;
  const auto spacing = std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 1600);
  if (count < 1 || spacing.count() < 0) {
    std::fprintf(stderr, "usage: latency_bench [N] [spacing_ms]\n");
    return 2;
  }
  std::printf("Modem receipt to stored row and to rendered page, N = %d, one SMS every %lld ms\n", count,
              static_cast<long long>(spacing.count()));
  std::printf("(auto authorisation, display interval \"0\"; %d guests, %d earlier messages)\n\n", kGuests,
              kEarlierMessages);
  std::printf("%-30s %12s %12s %12s %12s %6s\n", "path", "stored p50", "stored p95", "screen p50", "screen p95",
              "lost");
  for (Path path : {Path::kAtNotices, Path::kAtPolling, Path::kVirtualTestPhone, Path::kVirtualPolling}) {
    const Figures f = Run(path, count, spacing);
    std::printf("%-30s %9.0f ms %9.0f ms %9.0f ms %9.0f ms %6d\n", PathName(path), f.stored_median, f.stored_p95,
                f.rendered_median, f.rendered_p95, f.lost);
    std::fflush(stdout);
  }
  return 0;
}
