// How long a plain SMS waits behind a burst of keyword replies: 30 guests
// text a keyword at once, and while their replies go out one guest a second
// sends a plain message; prints the longest and the median wait from the
// modem storing a plain SMS to its row in Messages, and how long the 30
// replies took. Through the whole console as the program builds itself
// (ConsoleSubsystems, started through its start-up) on a long night's
// database (10,000 guests), with gammu's AT driver talking to a modem on a
// pseudo terminal, with new-message notices ("+CMTI") and without them.
//
//   reply_burst_bench [replies=30] [plain=20]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_console.h"
#include "common/modem/testing/scripted_at_modem.h"
#include "real_pace.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace zeb;
using namespace std::chrono_literals;

constexpr int kGuests = 10'000;
constexpr const char* kTag = "prize";
constexpr auto kGiveUp = std::chrono::seconds(180);

struct Figures {
  double longest_ms = 0, median_ms = 0, burst_s = 0;
  int replies_sent = 0, lost = 0;
};

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Figures Run(bool notices, int replies, int plain) {
  const fs::path root = fs::temp_directory_path() / ("zeb-reply-burst-bench-" + std::to_string(::getpid()));
  const DataHome home = bench::SeedBenchHome(root, /*event_log=*/false);
  {
    Database db(home.database());
    bench::AddGuests(db, kGuests);
    db.execute("INSERT INTO riraZEZA (castWORD, Active, Reply) VALUES (?, 1, ?)", kTag, "You won a drink at the bar");
  }
  testing::ScriptedAtModem modem;
  modem.SetNoticesOffered(notices);
  Figures figures;
  {
    bench::BenchConsole console(home, /*event_log=*/false);
    ConsoleSubsystems& parts = console.parts();
    bench::RealPace pace(console.loop());
    std::map<std::string, std::pair<Clock::time_point, std::optional<Clock::time_point>>> waits;
    parts.gsm->set_process_message([&](const std::string& sender, const std::string& text, const std::string& time) {
      parts.intake->ProcessMessage(sender, text, time);
      auto wait = waits.find(text);
      if (wait != waits.end() && !wait->second.second) wait->second.second = Clock::now();
    });
    parts.gsm->set_serial({modem.device(), 115200, 8, "N", "1"});
    parts.gsm->GetTxtTimerTimer();
    if (!pace.RunUntil([&] { return parts.gsm->connection_held() && !parts.gsm->modem_busy(); }, kGiveUp)) {
      std::fprintf(stderr, "the modem did not connect\n");
      std::exit(1);
    }
    const auto burst_start = Clock::now();
    for (int i = 0; i < replies; ++i) {
      modem.ReceiveSms("SM", bench::GuestPhone(i), kTag, console.ctx().loop.wall_now());
    }
    // The replies are queued as the keyword SMS are read; the plain SMS
    // come while they go out.
    pace.RunUntil([&] { return parts.gsm->queue_count() > 0; }, kGiveUp);
    for (int i = 0; i < plain; ++i) {
      const std::string text = "Plain message " + std::to_string(i) + " during the replies";
      waits[text] = {Clock::now(), std::nullopt};
      modem.ReceiveSms("SM", bench::GuestPhone(1000 + i), text, console.ctx().loop.wall_now());
      pace.RunFor(1s);
    }
    std::optional<Clock::time_point> burst_end;
    pace.RunUntil(
        [&] {
          if (!burst_end && static_cast<int>(modem.SentMessages().size()) >= replies) burst_end = Clock::now();
          return burst_end && std::all_of(waits.begin(), waits.end(), [](const auto& w) { return w.second.second; });
        },
        kGiveUp);
    std::vector<double> waited;
    for (const auto& [text, wait] : waits) {
      if (!wait.second) {
        ++figures.lost;
        continue;
      }
      waited.push_back(Millis(*wait.second - wait.first));
    }
    std::sort(waited.begin(), waited.end());
    if (!waited.empty()) {
      figures.longest_ms = waited.back();
      figures.median_ms = waited[waited.size() / 2];
    }
    figures.replies_sent = static_cast<int>(modem.SentMessages().size());
    figures.burst_s = burst_end ? std::chrono::duration<double>(*burst_end - burst_start).count() : 0;
    parts.gsm->Close();
    pace.RunUntil([&] { return !parts.gsm->modem_busy() && !parts.gsm->listening(); }, kGiveUp);
  }
  fs::remove_all(root);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const int replies = argc > 1 ? std::atoi(argv[1]) : 30;
  const int plain = argc > 2 ? std::atoi(argv[2]) : 20;
  if (replies < 1 || plain < 1) {
    std::fprintf(stderr, "usage: reply_burst_bench [replies] [plain]\n");
    return 2;
  }
  std::printf("%d keyword replies going out while a plain SMS arrives every second (%d of them), AT modem\n\n",
              replies, plain);
  std::printf("%-24s %14s %14s %10s %14s %6s\n", "modem", "longest wait", "median wait", "replies", "burst took",
              "lost");
  bool ok = true;
  for (const bool notices : {true, false}) {
    const Figures f = Run(notices, replies, plain);
    std::printf("%-24s %11.0f ms %11.0f ms %10d %12.1f s %6d\n", notices ? "with notices" : "polling only",
                f.longest_ms, f.median_ms, f.replies_sent, f.burst_s, f.lost);
    std::fflush(stdout);
    // With notices no plain SMS may wait more than 10 s behind the replies.
    if (notices && (f.longest_ms > 10'000 || f.lost > 0)) ok = false;
  }
  std::printf("\nlongest wait with notices: %s (aim 10000 ms)\n", ok ? "within the aim" : "OVER THE AIM");
  return ok ? 0 : 1;
}
