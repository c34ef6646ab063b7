// The counts and the queue grids with a long night's table: 100,000
// messages waiting for authorisation, 100,000 on the stack and 100,000
// displayed, in a real database file, on a console built as the program
// builds itself. Measures what a page asks through the console's routes
// (the counts, the first page of each list, a live update's changes) and
// RefreshCounts as the intake asks for it: one new message, three asks,
// the end of the loop turn.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_console.h"
#include "common/db/message_states.h"
#include "console/moderation/moderation_routes.h"
#include "console/server/router.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace zeb;

constexpr int kRowsPerQueue = 100'000;
constexpr int kCalls = 200;
constexpr int kMessages = 20'000;

void Fill(const DataHome& home) {
  Database db(home.database());
  Transaction fill(db);
  for (const char* state : {"Authorised", "Stack", "Auth"}) {
    for (int i = 0; i < kRowsPerQueue; ++i) {
      db.execute("INSERT INTO Messages (Number, UserID, User, Msg, Time, State, TimeStamp) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 "2B-1c-3D", std::to_string(i + 1), "Guest" + std::to_string(i),
                 "Can we have some Oasis please DJ, it's been a long week", "07/03/2014 20:00:00", state,
                 "2014-03-07 20:00:00.000");
    }
  }
  fill.commit();
}

// Milliseconds per call of a route, as the server calls it.
double RouteMillis(const Router& router, const std::string& path, std::map<std::string, std::string> query = {}) {
  const Router::Match match = router.find(Method::Get, path);
  if (!match.route) throw std::runtime_error("no route " + path);
  Request request;
  request.path = path;
  request.query = std::move(query);
  std::size_t bytes = 0;
  const auto start = Clock::now();
  for (int i = 0; i < kCalls; ++i) bytes += match.route->handler(request).body.size();
  if (bytes == 0) throw std::runtime_error("empty answers from " + path);
  return bench::MsSince(start) / kCalls;
}

// What the state watch's triggers add to storing one message: rounds of
// inserts with and without a watch on a scratch file, the median of the
// differences in microseconds.
double WatchCostPerInsertMicros(const fs::path& file) {
  Database db(file);
  const auto round_us = [&] {
    const auto start = Clock::now();
    for (int i = 0; i < 1000; ++i)
      db.execute("INSERT INTO Messages (User, Msg, State, TimeStamp) VALUES ('Guest', 'hi', 'Auth', '2014-03-07')");
    return bench::MsSince(start);  // ms per 1000 = us per insert
  };
  std::vector<double> differences;
  for (int round = 0; round < 15; ++round) {
    const double without = round_us();
    MessageStateWatch watch(db);
    watch.Fold();
    differences.push_back(round_us() - without);
  }
  std::sort(differences.begin(), differences.end());
  return differences[differences.size() / 2];
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("zeb-queue-counts-bench-" + std::to_string(::getpid()));
  const DataHome home = bench::SeedBenchHome(root, false);
  Fill(home);

  const auto started = Clock::now();
  bench::BenchConsole console(home, false);
  const double startup_ms = bench::MsSince(started);
  Moderation& moderation = *console.parts().moderation;
  Router router;
  RegisterAllModerationRoutes(router, moderation);

  const double counts_ms = RouteMillis(router, "/api/moderation/counts");
  const double awaiting_ms = RouteMillis(router, "/api/moderation/awaiting");
  const double stack_ms = RouteMillis(router, "/api/moderation/stack");
  const double displayed_ms = RouteMillis(router, "/api/moderation/displayed");

  // As the intake asks: a new message, three asks, the end of the turn.
  Clock::duration refreshing{};
  for (int i = 0; i < kMessages; ++i) {
    console.db().execute("INSERT INTO Messages (User, Msg, State) VALUES ('Guest', 'hi', 'Auth')");
    console.loop().advance(Millis(1));
    const auto start = Clock::now();
    for (int ask = 0; ask < 3; ++ask) console.ctx().RefreshCounts();
    console.loop().run_pending();
    refreshing += Clock::now() - start;
  }
  const double refresh_us = std::chrono::duration<double, std::micro>(refreshing).count() / kMessages;
  const double changes_ms =
      RouteMillis(router, "/api/moderation/awaiting/changes", {{"since", std::to_string(moderation.counts.awaiting_changes().version() - 100)}});

  const bool right = moderation.counts.view().awaiting == kRowsPerQueue + kMessages;
  const double watch_us = WatchCostPerInsertMicros(root / "scratch.db");
  fs::remove_all(root);

  std::printf("%d awaiting + %d stack + %d displayed:\n", kRowsPerQueue, kRowsPerQueue, kRowsPerQueue);
  std::printf("console start-up (counts once):     %8.1f ms\n", startup_ms);
  std::printf("GET counts:                         %8.3f ms   (aim 5 ms)\n", counts_ms);
  std::printf("GET awaiting, first page:           %8.3f ms   (aim 10 ms)\n", awaiting_ms);
  std::printf("GET stack, first page:              %8.3f ms   (aim 10 ms)\n", stack_ms);
  std::printf("GET displayed:                      %8.3f ms   (aim 10 ms)\n", displayed_ms);
  std::printf("GET awaiting changes, 100 behind:   %8.3f ms\n", changes_ms);
  // The intake asks three times per SMS and the asks of one turn make one
  // refresh; at 5,000 SMS a second an SMS has 200 us, of which the refresh
  // may take a tenth.
  std::printf("RefreshCounts per SMS (3 asks):     %8.1f us   (aim 20 us: %.1fx)\n", refresh_us,
              refresh_us > 0 ? 20 / refresh_us : 99.9);
  std::printf("the state watch's part of a stored message: %5.1f us\n", watch_us);
  return right ? 0 : 1;
}
