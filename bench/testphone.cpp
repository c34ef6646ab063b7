// A long rehearsal through the test phone: the real program (zebconsole
// --demo on a fresh data home, the virtual modem) takes N SMS from the test
// phone's call (POST /api/testphone/sms) one after another as fast as it
// answers, from 1,000 guests, far past the virtual modem's 9,999 slots of a
// folder. An SMS refused because the inbox is full (507) is sent again once
// the console has read some, as the page tells the operator to. Then it waits
// until the console has stored every one, and checks from the database that
// each text is in Messages exactly once.
//
// Prints the calls answered, the refusals, the time the calls took and the
// time until all were stored; exits 1 when any SMS is missing or doubled.
//
//   testphone_bench [N=20000]
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "bench_console.h"
#include "common/net/testing/free_port.h"
#include "console_program.h"
#include "console/server/testing/test_http_client.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kGuests = 1'000;
constexpr auto kGiveUp = std::chrono::minutes(10);
constexpr const char* kTextPrefix = "Rehearsal SMS ";

struct Stored {
  long rows = 0;      // rows of the run's texts
  long distinct = 0;  // different texts among them
};

// Read as another program would, beside the running console.
Stored ReadStored(const fs::path& database) {
  Stored stored;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    const std::string sql =
        "SELECT COUNT(*), COUNT(DISTINCT Msg) FROM Messages WHERE Msg LIKE '" + std::string(kTextPrefix) + "%'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      stored = {sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1)};
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return stored;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 20'000;
  if (count < 1) {
    std::fprintf(stderr, "usage: testphone_bench [N]\n");
    return 2;
  }
  const fs::path root = fs::temp_directory_path() / ("zeb-testphone-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const zeb::DataHome home = zeb::bench::SeedBenchHome(root / "home", /*event_log=*/false);
  const int port = zeb::testing::FreeLoopbackPort();
  int status = 1;
  {
    zeb::bench::ConsoleProgram program(home.root(), zeb::bench::BuiltPages(), port);
    if (!program.Answers()) {
      std::fprintf(stderr, "testphone_bench: the console did not answer (see %s.log)\n", home.root().c_str());
      return 1;
    }
    zeb::testing::TestHttpClient phone(static_cast<std::uint16_t>(port));
    std::map<int, int> answers;  // status -> calls
    int refused_full = 0;
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
      const nlohmann::json sms = {{"number", zeb::bench::GuestPhone(i % kGuests)},
                                  {"text", kTextPrefix + std::to_string(i) + " - " +
                                               zeb::bench::kGuestTexts[i % zeb::bench::kGuestTexts.size()]}};
      for (;;) {
        const int answer = phone.post("/api/testphone/sms", sms).status;
        ++answers[answer];
        if (answer != 507) break;
        ++refused_full;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    const auto sent = Clock::now();
    Stored stored;
    int accepted = answers[200];
    while (Clock::now() - sent < kGiveUp) {
      stored = ReadStored(home.database());
      if (stored.rows >= accepted) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const auto done = Clock::now();

    std::printf("test phone, %d SMS from %d guests, one call after another\n", count, kGuests);
    for (const auto& [code, calls] : answers) std::printf("  answered %d: %d calls\n", code, calls);
    std::printf("  refused as full (507) and sent again: %d\n", refused_full);
    std::printf("  calls took %.1f s (%.0f SMS/s); all stored %.1f s after the first call\n", Seconds(sent - start),
                count / Seconds(sent - start), Seconds(done - start));
    std::printf("  in Messages: %ld rows, %ld different texts, of %d SMS\n", stored.rows, stored.distinct, count);
    status = accepted == count && stored.rows == count && stored.distinct == count ? 0 : 1;
    std::printf("%s\n", status == 0 ? "all stored, each once" : "MISSING OR DOUBLED SMS");
  }
  fs::remove_all(root);
  return status;
}
