// The picture library of a long night: 500 guests' pictures of 12 MP
// (generated, as a phone's camera makes them) in a real data home, on the
// console as the program builds it (every subsystem installed, started
// through its start-up), with the "Photos  " tab's own routes called as the
// page calls them. Prints the time per thumbnail made (scaled decode) and
// served from the cache, against a full decode of the same pictures, and the
// time to list the library at 500 and at 2,000 entries.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_console.h"
#include "common/files/file_io.h"
#include "console/pictures/jpeg_tools.h"
#include "console/pictures/picture_routes.h"
#include "console/pictures/testing/test_jpegs.h"
#include "console/pictures/thumbnail_cache.h"
#include "console/server/browser_session.h"
#include "console/server/router.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kPictures = 500;
constexpr int kLargeLibrary = 2000;
constexpr int kDistinct = 10;  // different pictures; the rest are links to them
constexpr int kWidth = 4000, kHeight = 3000;

std::string Name(int n) {
  char name[64];
  std::snprintf(name, sizeof name, "Sat_%02d_Dec_2026_%02d_%02d_%02d.jpg", 1 + n / 86400 % 28, n / 3600 % 24,
                n / 60 % 60, n % 60);
  return name;
}

}  // namespace

int main() {
  using namespace zeb;
  const fs::path root = fs::temp_directory_path() / ("zeb-pictures-bench-" + std::to_string(::getpid()));
  const DataHome home = bench::SeedBenchHome(root, /*event_log=*/false);
  int failures = 0;
  {
    std::vector<std::string> distinct;
    for (int k = 0; k < kDistinct; ++k)
      distinct.push_back(testing::MakeJpeg(kWidth, kHeight, {static_cast<unsigned char>(40 + 20 * k), 90, 160},
                                           {200, static_cast<unsigned char>(30 + 15 * k), 60}, /*noisy=*/true));
    fs::create_directories(home.picture_messages());
    const fs::path originals = root / "originals";
    fs::create_directories(originals);
    for (int k = 0; k < kDistinct; ++k) ReplaceFileAtomically(originals / (std::to_string(k) + ".jpg"), distinct[k]);
    auto fill_library = [&](int from, int to) {
      for (int n = from; n < to; ++n)
        fs::create_hard_link(originals / (std::to_string(n % kDistinct) + ".jpg"), home.picture_messages() / Name(n));
    };
    fill_library(0, kPictures);

    bench::BenchConsole console(home, /*event_log=*/false);
    Router router;
    RegisterPictureRoutes(router, *console.parts().pictures);
    BrowserSession session("bench");
    auto call = [&](const std::string& path, std::map<std::string, std::string> query = {}) {
      Request request{.method = Method::Get, .path = path, .query = std::move(query)};
      request.session = &session;
      Response response = router.find(Method::Get, path).route->handler(request);
      if (response.status != 200) {
        std::fprintf(stderr, "%s answered %d: %s\n", path.c_str(), response.status, response.body.c_str());
        ++failures;
      }
      return response;
    };

    auto list_time = [&](int expected) {
      std::vector<double> ms;
      for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        const auto state = nlohmann::json::parse(call("/api/photos").body);
        ms.push_back(bench::MsSince(start));
        if (state["list"].size() != static_cast<std::size_t>(expected)) ++failures;
      }
      std::sort(ms.begin(), ms.end());
      return ms[ms.size() / 2];
    };

    const double list_500 = list_time(kPictures);

    auto start = Clock::now();
    for (int n = 0; n < kPictures; ++n) call("/api/photos/thumbnail", {{"name", Name(n)}});
    const double made = bench::MsSince(start) / kPictures;

    start = Clock::now();
    for (int n = 0; n < kPictures; ++n) call("/api/photos/thumbnail", {{"name", Name(n)}});
    const double cached = bench::MsSince(start) / kPictures;

    start = Clock::now();
    // A full decode, the way the list would go without scaled thumbnails.
    int width = 0;
    for (const std::string& jpeg : distinct) testing::DecodeRgb(jpeg, width);
    const double whole = bench::MsSince(start) / kDistinct;

    start = Clock::now();
    for (const std::string& jpeg : distinct) JpegThumbnail(jpeg, kThumbnailSide);
    const double scaled = bench::MsSince(start) / kDistinct;

    fill_library(kPictures, kLargeLibrary);
    const double list_2000 = list_time(kLargeLibrary);

    std::printf("pictures: %d of %dx%d (%.1f MB each)\n", kPictures, kWidth, kHeight,
                static_cast<double>(distinct[0].size()) / 1e6);
    std::printf("thumbnail made (scaled decode): %.1f ms per picture; full decode %.1f ms: %.1fx faster\n", made, whole,
                whole / made);
    std::printf("  the same in memory, without reading and storing files: %.1f ms per picture\n", scaled);
    std::printf("thumbnail from the cache: %.3f ms per picture (%.0fx faster than making it)\n", cached, made / cached);
    std::printf("library listing: %.2f ms at %d entries, %.2f ms at %d entries\n", list_500, kPictures, list_2000,
                kLargeLibrary);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return failures == 0 ? 0 : 1;
}
