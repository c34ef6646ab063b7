// A vote burst: 10,000 guests each text one answer (A to D) through
// ProcessMessage, on the console as the program builds it (every subsystem
// installed, started through its start-up) on a real database file;
// GetVoteResults reads the counts afresh after every 100 votes. Prints votes per second
// and the time of the results query as the table grows, then renders the
// shipped results screen once.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_console.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kVotes = 10'000;
constexpr int kResultsEvery = 100;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main() {
  using namespace zeb;
  const fs::path root = fs::temp_directory_path() / ("zeb-votes-bench-" + std::to_string(::getpid()));
  const DataHome home = bench::SeedBenchHome(root, /*event_log=*/false);

  double vote_seconds = 0;
  std::vector<double> query_ms;
  double render_ms = 0;
  std::string total;
  {
    bench::BenchConsole console(home, /*event_log=*/false);
    VirtualEventLoop& loop = console.loop();
    ConsoleSubsystems& parts = console.parts();
    VotingAndDraws& voting = *parts.voting;
    Intake& intake = *parts.intake;
    Output& output = *parts.output;

    VoteSetupRow row{.question = "Which song closes the night?"};
    const char* songs[] = {"Mr Brightside", "Don't Stop Me Now", "Dancing Queen", "Sweet Caroline"};
    for (int i = 0; i < 4; ++i) row.answers[i] = songs[i];
    voting.voting.SaveSetup(row);
    voting.voting.SetVote("Blue Circles - 6 Votes");

    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 3);
    const char* forms[] = {"%c", "vote %c", "Vote %c", " %c "};
    char text[16];
    for (int i = 0; i < kVotes; ++i) {
      loop.advance(Millis(1));
      std::snprintf(text, sizeof text, forms[i % 4], 'a' + letter(random));
      const auto start = Clock::now();
      intake.ProcessMessage("+4477" + std::to_string(20000000 + i), text, "07/03/2024 21:" + std::to_string(i));
      vote_seconds += SecondsSince(start);
      if ((i + 1) % kResultsEvery == 0) {
        const auto query = Clock::now();
        voting.voting.GetVoteResults();
        query_ms.push_back(SecondsSince(query) * 1000);
      }
    }
    total = voting.voting.results().total_text();

    voting.voting.ShowVotingResults();  // the rotation's timed screen renders it
    const auto render = Clock::now();
    output.driver.SetCurrentTemplate(console.ctx().settings.style.VoteTemplate);
    output.driver.UpdateHTML();
    render_ms = SecondsSince(render) * 1000;
  }
  fs::remove_all(root);

  const double first = query_ms.front(), last = query_ms.back();
  std::sort(query_ms.begin(), query_ms.end());
  std::printf("votes through ProcessMessage:        %10.0f per second (%d guests, one vote each)\n",
              kVotes / vote_seconds, kVotes);
  std::printf("GetVoteResults at %5d votes:        %10.3f ms\n", kResultsEvery, first);
  std::printf("GetVoteResults at %5d votes:        %10.3f ms (median of all %zu runs %.3f ms)\n", kVotes, last,
              query_ms.size(), query_ms[query_ms.size() / 2]);
  std::printf("results screen render (UpdateHTML):  %10.3f ms\n", render_ms);
  std::printf("aim 1000 votes/s:                    %10.1fx\n", kVotes / vote_seconds / 1000);
  return total == std::to_string(kVotes) ? 0 : 1;
}
