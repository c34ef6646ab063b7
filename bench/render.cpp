// Rates of the template renderer and of a whole render: the shipped
// 200-message wall and 6-message templates expanded for the output page with
// a full screen list (emoticons, apostrophes, markup to escape, both bubble
// styles), and UpdateHTML with its three files written, on a temp data home
// seeded from assets/. A 200-message expansion should take well under a
// millisecond.
//
// usage: render_bench [ASSETS_DIR]   (default: the source tree's assets/)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/db/database.h"
#include "common/files/file_io.h"
#include "common/ini/ini_file.h"
#include "common/logs/event_logs.h"
#include "common/loop/virtual_event_loop.h"
#include "common/settings/settings.h"
#include "console/core/console_context.h"
#include "console/output/output_driver.h"

#ifndef ZEB_SOURCE_DIR
#define ZEB_SOURCE_DIR "."
#endif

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

int main(int argc, char** argv) {
  using namespace zeb;
  const fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(ZEB_SOURCE_DIR) / "assets";
  if (!fs::is_directory(assets / "Conf" / "Templates")) {
    std::fprintf(stderr, "render_bench: no templates under %s\n", assets.c_str());
    return 1;
  }
  const fs::path root = fs::temp_directory_path() / ("zeb-render-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Data");
  fs::copy(assets / "Conf", root / "Conf", fs::copy_options::recursive);
  fs::create_directories(root / "Conf" / "Logs");

  {
    VirtualEventLoop loop;
    DataHome home(root);
    IniFile zebconf(home.zebconf_ini());
    WriteSetting(zebconf, setting::RunConf, false);
    Settings settings = LoadZebConf(zebconf);
    SetupOptions options;
    Database db(home.database());
    EventLogs logs(home.logs(), "bench", "4.0.0.1", {}, loop);
    RecordingNotifier notifier;
    ConsoleUi ui(notifier);
    ConsoleContext ctx{.loop = loop, .home = home, .zebconf = zebconf, .settings = settings, .options = options,
                       .db = db, .logs = logs, .ui = ui, .notifier = notifier};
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
    notifier.notices.reserve(1 << 20);
    OutputDriver driver(ctx);

    const auto wall = ReadFileIfExists(home.templates() / "800x600" / "Blue Whirl" / "200 MSG.htm").value_or("");
    const auto six = ReadFileIfExists(home.templates() / "800x600" / "Blue Whirl" / "6 MSG.htm").value_or("");

    ctx.DisplayCount = 200;
    Print("expand 200-message wall (200 MSG.htm)", Measure([&] { return driver.ExpandForPage(wall).size(); }));
    ctx.DisplayCount = 6;
    Print("expand shipped 6-message page (6 MSG.htm)", Measure([&] { return driver.ExpandForPage(six).size(); }));

    driver.SetCurrentTemplate("800x600\\Blue Whirl\\6 MSG.htm");
    Print("UpdateHTML, 6 messages, three files", Measure([&] {
            notifier.notices.clear();
            driver.UpdateHTML();
            return fs::file_size(home.templates() / "800x600" / "Blue Whirl" / "output.zeb");
          }));
    ctx.DisplayCount = 200;
    driver.SetCurrentTemplate("800x600\\Blue Whirl\\200 MSG.htm");
    Print("UpdateHTML, 200 messages, three files", Measure([&] {
            notifier.notices.clear();
            driver.UpdateHTML();
            return fs::file_size(home.templates() / "800x600" / "Blue Whirl" / "output.zeb");
          }));
  }
  fs::remove_all(root);
  return 0;
}
