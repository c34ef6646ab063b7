// The picture library of a long night: 500 guests' pictures of 12 MP
// (generated, as a phone's camera makes them) in a real data home, on the
// console as the program builds it (every subsystem installed, started
// through its start-up), with the "Photos  " tab's own routes called as the
// page calls them. Prints the time per thumbnail made (scaled decode) and
// served from the cache, against a full decode of the same pictures, and the
// time to list the library at 500 and at 2,000 entries. Then an
// 80-megapixel photo is turned clockwise and back through the Rotate
// route: the loop's longest stall meanwhile (the turn runs on the picture
// worker) and the process's peak memory are printed against their goals
// (under 50 ms, under 600 MB), and a 20001 x 20001 upload must be refused.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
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
constexpr int kHugeWidth = 10240, kHugeHeight = 7808;  // 80 megapixels, whole blocks
constexpr double kStallGoalMs = 50, kMemoryGoalMb = 600;

// The process's peak resident memory, in MB, since the last reset.
double PeakMemoryMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}
// Starts the peak over from what the process holds now.
// Freed heap goes back first, as it does in a console that has run a while.
void ResetPeakMemory() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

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
    // A route's answer, waiting for the picture worker when it answers later.
    auto answered = [&](Response response) {
      if (response.kind != Response::Kind::Later) return response;
      std::optional<Response> later;
      response.start_later(LaterAnswer([&](Response r) { later = std::move(r); }));
      console.loop().run_until([&] { return later.has_value(); }, std::chrono::minutes(2));
      return later ? std::move(*later) : Response::error(500, "no answer");
    };
    auto call = [&](const std::string& path, std::map<std::string, std::string> query = {},
                    Method method = Method::Get, std::string body = "{}", int wanted = 200) {
      const bool json_body = method == Method::Post && query.empty();
      Request request{.method = method, .path = path, .query = std::move(query)};
      request.session = &session;
      request.raw_body = std::move(body);
      if (json_body) request.body = nlohmann::json::parse(request.raw_body);
      Response response = answered(router.find(method, path).route->handler(request));
      if (response.status != wanted) {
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

    // ---- an 80-megapixel photo turned both ways ----
    const std::size_t picture_size = distinct[0].size();
    distinct = {};  // the benchmark's own pictures are no part of the console's memory
    const std::string huge_name = "Sat_19_Dec_2026_23_59_59.jpg";
    std::size_t huge_size = 0;
    {
      const std::string huge =
          testing::MakeJpeg(kHugeWidth, kHugeHeight, testing::kRed, testing::kBlue, /*noisy=*/true);
      huge_size = huge.size();
      ReplaceFileAtomically(home.picture_messages() / huge_name, huge);
    }
    call("/api/photos/select", {}, Method::Post, nlohmann::json{{"name", huge_name}}.dump());
    ResetPeakMemory();
    const double memory_before = PeakMemoryMb();
    double longest_stall = 0;
    const auto turn_start = Clock::now();
    for (const char* direction : {"right", "left"}) {
      Request request{.method = Method::Post, .path = "/api/photos/rotate"};
      request.session = &session;
      request.body = {{"direction", direction}};
      request.raw_body = request.body.dump();
      auto step = Clock::now();
      Response response = router.find(Method::Post, request.path).route->handler(request);
      std::optional<Response> turned;
      response.start_later(LaterAnswer([&](Response r) { turned = std::move(r); }));
      longest_stall = std::max(longest_stall, bench::MsSince(step));
      while (!turned) {
        // Whatever the loop has to do meanwhile, one piece at a time, as pages ask.
        step = Clock::now();
        console.loop().run_pending();
        call("/api/photos/thumbnail", {{"name", Name(0)}});
        longest_stall = std::max(longest_stall, bench::MsSince(step));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      if (turned->status != 200) {
        std::fprintf(stderr, "rotate %s answered %d: %s\n", direction, turned->status, turned->body.c_str());
        ++failures;
      }
    }
    const double turn_seconds = bench::MsSince(turn_start) / 1000;
    const double peak = PeakMemoryMb();
    const JpegSize turned_size = ReadJpegSize(*ReadFileIfExists(home.picture_messages() / huge_name));
    if (turned_size.width != kHugeWidth || turned_size.height != kHugeHeight) ++failures;

    // A 20001 x 20001 picture (its header says so) is refused where it enters.
    call("/api/photos/upload", {{"name", "huge.jpg"}}, Method::Post, testing::WithClaimedSize(testing::MakeJpeg(16, 16), 20001, 20001),
         415);

    std::printf("pictures: %d of %dx%d (%.1f MB each)\n", kPictures, kWidth, kHeight,
                static_cast<double>(picture_size) / 1e6);
    std::printf("thumbnail made (scaled decode): %.1f ms per picture; full decode %.1f ms: %.1fx faster\n", made, whole,
                whole / made);
    std::printf("  the same in memory, without reading and storing files: %.1f ms per picture\n", scaled);
    std::printf("thumbnail from the cache: %.3f ms per picture (%.0fx faster than making it)\n", cached, made / cached);
    std::printf("library listing: %.2f ms at %d entries, %.2f ms at %d entries\n", list_500, kPictures, list_2000,
                kLargeLibrary);
    std::printf("%dx%d picture (%.1f MB) turned clockwise and back in %.1f s\n", kHugeWidth, kHugeHeight,
                static_cast<double>(huge_size) / 1e6, turn_seconds);
    std::printf("  the loop's longest stall meanwhile: %.1f ms (goal: under %.0f ms)\n", longest_stall, kStallGoalMs);
    std::printf("  peak memory: %.0f MB, %.0f MB above the %.0f MB held before (goal: under %.0f MB)\n", peak,
                peak - memory_before, memory_before, kMemoryGoalMb);
    std::printf("a 20001x20001 picture: refused (415)\n");
    if (longest_stall >= kStallGoalMs || peak >= kMemoryGoalMb) {
      std::fprintf(stderr, "the turn missed its goal\n");
      ++failures;
    }
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return failures == 0 ? 0 : 1;
}
