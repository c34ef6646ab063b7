// Rates of the template renderer and of a whole render: the shipped
// 200-message wall and 6-message templates expanded for the output page with
// a full screen list (emoticons, apostrophes, markup to escape, both bubble
// styles), and UpdateHTML with its three files written and its notice sent,
// on the console as the program builds it (every subsystem installed,
// started through its start-up) on a data home seeded with the shipped
// files. A 200-message expansion should take well under a millisecond.
//
// usage: render_bench
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_console.h"
#include "common/files/file_io.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Rate {
  double per_second;
  double microseconds;
  std::size_t bytes;
};

template <typename Work>
Rate Measure(Work work) {
  std::size_t bytes = work();  // warm up
  int runs = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  while (elapsed < 1.0) {
    for (int i = 0; i < 50; ++i) bytes = work();
    runs += 50;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  return {runs / elapsed, elapsed * 1e6 / runs, bytes};
}

void Print(const char* what, const Rate& rate) {
  std::printf("%-44s %10.0f renders/s  %8.1f us/render  (%zu bytes)\n", what, rate.per_second, rate.microseconds,
              rate.bytes);
}

}  // namespace

int main() {
  using namespace zeb;
  const fs::path root = fs::temp_directory_path() / ("zeb-render-bench-" + std::to_string(::getpid()));
  {
    const DataHome home = bench::SeedBenchHome(root, /*event_log=*/false);
    bench::BenchConsole console(home, /*event_log=*/false);
    ConsoleContext& ctx = console.ctx();
    const char* texts[] = {"Hi :) it's me <3", "Happy birthday Sam!! :D :D", "Who's up for karaoke? ;-)",
                           "Table 4 says \"cheers\" & more B-)", "<b>not bold</b> :p", "Last orders already :("};
    for (int k = 1; k <= DisplayedMessages::kCapacity; ++k) {
      TMessages& m = ctx.displayed.entry(k);
      m.id = std::to_string(k);
      m.Number = "n" + std::to_string(k);
      m.UserID = std::to_string(1000 + k);
      m.User = k % 7 == 0 ? "DJ" : "Guest " + std::to_string(k);
      m.Gender = k % 3 == 0 ? "Male" : (k % 3 == 1 ? "Female" : "");
      m.Msg = texts[k % 6];
      m.BubbleTracker = k % 2;
    }
    OutputDriver& driver = console.parts().output->driver;

    const auto wall = ReadFileIfExists(home.templates() / "800x600" / "Blue Whirl" / "200 MSG.htm").value_or("");
    const auto six = ReadFileIfExists(home.templates() / "800x600" / "Blue Whirl" / "6 MSG.htm").value_or("");

    ctx.DisplayCount = 200;
    Print("expand 200-message wall (200 MSG.htm)", Measure([&] { return driver.ExpandForPage(wall).size(); }));
    ctx.DisplayCount = 6;
    Print("expand shipped 6-message page (6 MSG.htm)", Measure([&] { return driver.ExpandForPage(six).size(); }));

    driver.SetCurrentTemplate("800x600\\Blue Whirl\\6 MSG.htm");
    Print("UpdateHTML, 6 messages, three files", Measure([&] {
            driver.UpdateHTML();
            return fs::file_size(home.templates() / "800x600" / "Blue Whirl" / "output.zeb");
          }));
    ctx.DisplayCount = 200;
    driver.SetCurrentTemplate("800x600\\Blue Whirl\\200 MSG.htm");
    Print("UpdateHTML, 200 messages, three files", Measure([&] {
            driver.UpdateHTML();
            return fs::file_size(home.templates() / "800x600" / "Blue Whirl" / "output.zeb");
          }));
  }
  fs::remove_all(root);
  return 0;
}
