// The user database panel on a venue chain's database: 1,000,000 generated
// guests in a real database file, on the console as the program builds it
// (every subsystem installed, started through its start-up), and the
// panel's own routes called as the page calls them. Prints the time to open
// the panel (its first build of the number keys apart), to sort and page
// through each order, and to answer a search keystroke by number and by
// name, and the rate of an import of 100,000 numbers.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/encoder/stored_text.h"
#include "console/server/browser_session.h"
#include "console/server/router.h"
#include "console/users/users_routes.h"
#include "bench_console.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kGuests = 1'000'000;
constexpr int kImported = 100'000;

struct Stats {
  std::vector<double> ms;
  double median() {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  }
  double worst() { return *std::max_element(ms.begin(), ms.end()); }
};

}  // namespace

int main() {
  using namespace zeb;
  const fs::path root = fs::temp_directory_path() / ("zeb-users-bench-" + std::to_string(::getpid()));
  const DataHome home = bench::SeedBenchHome(root, /*event_log=*/false);
  int failures = 0;
  {
    bench::BenchConsole console(home, /*event_log=*/false);
    VirtualEventLoop& loop = console.loop();
    ConsoleContext& ctx = console.ctx();
    Database& db = console.db();
    UserDatabase& users = *console.parts().users;
    Router router;
    RegisterUsersRoutes(router, users);

    // A chain's guests: mostly UK mobiles, some from abroad, named as guests
    // name themselves, over a year of sessions; the schema's triggers see
    // them as the intake's inserts.
    std::mt19937 random(11);
    {
      Transaction transaction(db);
      Statement insert = db.prepare(
          "INSERT INTO Numbers (UserNumber, ScreenName, Gender, SessionName, Joined, LastUsed, Banned) "
          "VALUES (?, ?, ?, ?, '2024-03-07 21:00:00.000', '2024-03-07 21:00:00.000', ?)");
      const char* prefixes[] = {"4477", "4478", "4479", "353", "3361", "4917", "1646"};
      const char* names[] = {"Dave", "Sam", "Jo", "Kim", "Alex", "Mo", "Chris", "Lee"};
      for (int i = 0; i < kGuests; ++i) {
        const std::string number =
            prefixes[random() % 7] + std::to_string(10'000'000 + static_cast<int>(random() % 89'999'999));
        insert.bind(1, EncodeStoredText(number));
        insert.bind(2, i % 3 == 0 ? "USER" + std::to_string(i + 1) : names[random() % 8] + std::to_string(random() % 1000));
        insert.bind(3, i % 4 == 0 ? Value() : Value(i % 2 ? "Male" : "Female"));
        insert.bind(4, "Session " + std::to_string(random() % 365));
        insert.bind(5, random() % 50 == 0);
        insert.step();
        insert.reset();
      }
      transaction.commit();
    }
    ctx.counters.UserCount = kGuests;

    BrowserSession session("bench");
    session.grant("system");
    auto call = [&](Method method, const std::string& path, std::map<std::string, std::string> query = {},
                    nlohmann::json body = nullptr) {
      Request request{.method = method, .path = path, .query = std::move(query), .body = std::move(body)};
      request.session = &session;
      const Router::Match match = router.find(method, path);
      Response response = match.route->handler(request);
      if (response.status != 200) {
        std::fprintf(stderr, "%s answered %d: %s\n", path.c_str(), response.status, response.body.c_str());
        ++failures;
      }
      return nlohmann::json::parse(response.body);
    };

    // The first opening after the keys came: every guest's number decoded
    // once, in batches through the loop.
    auto start = Clock::now();
    call(Method::Post, "/api/users/open");
    loop.run_pending();
    const double build_ms = bench::MsSince(start);

    Stats open;
    for (int i = 0; i < 5; ++i) {
      start = Clock::now();
      const auto first = call(Method::Post, "/api/users/open");
      open.ms.push_back(bench::MsSince(start));
      if (first["rows"].size() != 100 || first["total"] != kGuests) ++failures;
    }

    const char* orders[] = {"PhoneNo", "UserName", "Gender", "SessionName", "Banned"};
    std::printf("guests:                                 %10d\n", kGuests);
    std::printf("first build of the number keys:         %10.0f ms (once per database)\n", build_ms);
    std::printf("open the panel (first page):            %10.1f ms median, %.1f ms worst\n", open.median(),
                open.worst());
    for (const char* order : orders) {
      Stats sort, page;
      for (int i = 0; i < 3; ++i) {
        start = Clock::now();
        call(Method::Get, "/api/users", {{"order", order}});
        sort.ms.push_back(bench::MsSince(start));
      }
      // Pages all through the table, as a scroll bar drag reads them.
      for (int at = 0; at < kGuests; at += kGuests / 20) {
        start = Clock::now();
        call(Method::Get, "/api/users", {{"order", order}, {"offset", std::to_string(at)}, {"limit", "50"}});
        page.ms.push_back(bench::MsSince(start));
      }
      std::printf("sort by %-12s first page:          %10.1f ms; a page anywhere %.1f ms median, %.1f ms worst\n",
                  order, sort.median(), page.median(), page.worst());
    }

    // Every keystroke of typing a number and a name, from the field's start.
    Stats by_number, by_name;
    const std::string typed_numbers[] = {"+447712345678", "+353871234567", "+16461234567", "+4917012345"};
    for (const std::string& number : typed_numbers)
      for (std::size_t n = 1; n <= number.size(); ++n) {
        start = Clock::now();
        call(Method::Get, "/api/users/find", {{"order", "PhoneNo"}, {"text", number.substr(0, n)}});
        by_number.ms.push_back(bench::MsSince(start));
      }
    const std::string typed_names[] = {"Alex512", "chris", "USER77", "Sam9", "Zed"};
    for (const std::string& name : typed_names)
      for (std::size_t n = 1; n <= name.size(); ++n) {
        start = Clock::now();
        call(Method::Get, "/api/users/find", {{"order", "UserName"}, {"text", name.substr(0, n)}});
        by_name.ms.push_back(bench::MsSince(start));
      }
    std::printf("search keystroke, Search via Number:    %10.1f ms median, %.1f ms worst (%zu keystrokes)\n",
                by_number.median(), by_number.worst(), by_number.ms.size());
    std::printf("search keystroke, Search via User:      %10.1f ms median, %.1f ms worst (%zu keystrokes)\n",
                by_name.median(), by_name.worst(), by_name.ms.size());

    // An import of new numbers, batch by batch through the loop.
    std::string text;
    for (int i = 0; i < kImported; ++i) text += "+44 7400 " + std::to_string(100'000 + i) + "\r\n";
    start = Clock::now();
    call(Method::Post, "/api/users/import", {}, {{"text", text}});
    loop.run_pending();
    const double import_s = bench::MsSince(start) / 1000;
    const auto progress = call(Method::Get, "/api/users/import");
    if (progress["added"] != kImported || ctx.counters.UserCount != kGuests + kImported) ++failures;
    std::printf("import of %d numbers:               %10.0f numbers per second (%.1f s, batches of %zu)\n",
                kImported, kImported / import_s, import_s, NumberImport::kBatchLines);
    std::printf("aim open < 200 ms:                      %10.1fx\n", 200 / open.worst());
    std::printf("aim search keystroke < 50 ms:           %10.1fx\n",
                50 / std::max(by_number.worst(), by_name.worst()));
  }
  fs::remove_all(root);
  return failures == 0 ? 0 : 1;
}
