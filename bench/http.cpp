// The console's web server at network speed: the real program (zebconsole
// --demo on a fresh data home, serving a copy of the built pages) answers a
// browser-like client on one kept-alive loopback connection:
//   - the console page's whole load: index.html and every file it names,
//   - the time per answer by size, 1 KB to 256 KB (files beside the pages),
// and prints the ratio of a 5 KB answer to a 1 KB one: an answer written in
// two pieces waits about 40 ms for the client's delayed ACK, so the aim is
// a ratio of at most 2.
//
//   http_bench [rounds=50]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "bench_console.h"
#include "common/net/testing/free_port.h"
#include "console_program.h"
#include "console/server/testing/keep_alive_client.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zeb::testing::KeepAliveClient;

constexpr std::size_t kSizes[] = {1024, 2048, 4096, 5120, 8192, 16384, 65536, 141312, 262144};

double MedianMs(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double Ms(std::chrono::microseconds d) { return static_cast<double>(d.count()) / 1000.0; }

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: http_bench [rounds]\n");
    return 2;
  }
  const fs::path dist = zeb::bench::BuiltPages();
  if (!fs::is_regular_file(dist / "index.html")) {
    std::fprintf(stderr, "http_bench: build the pages first (%s)\n", dist.c_str());
    return 1;
  }
  const fs::path root = fs::temp_directory_path() / ("zeb-http-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path web = root / "web";
  fs::copy(dist, web, fs::copy_options::recursive);
  for (std::size_t size : kSizes)
    std::ofstream(web / "assets" / ("bench-" + std::to_string(size) + ".txt")) << std::string(size, 'z');
  zeb::bench::SeedBenchHome(root / "home", /*event_log=*/false);

  const int port = zeb::testing::FreeLoopbackPort();
  int status = 0;
  {
    zeb::bench::ConsoleProgram program(root / "home", web, port);
    if (!program.Answers()) {
      std::fprintf(stderr, "http_bench: the console did not answer (see %s.log)\n", (root / "home").c_str());
      return 1;
    }
    KeepAliveClient client(static_cast<std::uint16_t>(port));

    // The console page and every file it names, as a browser loads them.
    const std::string index = client.get("/").body;
    std::vector<std::string> files{"/"};
    const std::regex named(R"re((?:src|href)="(/assets/[^"]+)")re");
    for (std::sregex_iterator it(index.begin(), index.end(), named), end; it != end; ++it) files.push_back((*it)[1]);
    std::vector<double> loads;
    std::size_t bytes = 0;
    for (int r = 0; r < rounds; ++r) {
      const auto start = Clock::now();
      bytes = 0;
      for (const std::string& file : files) bytes += client.get(file).body.size();
      loads.push_back(zeb::bench::MsSince(start));
    }
    std::printf("console page, %zu files, %zu KB, one kept-alive connection: median %.2f ms a load\n\n",
                files.size(), bytes / 1024, MedianMs(loads));

    std::printf("%10s %14s\n", "answer", "median");
    double one_kb = 0, five_kb = 0;
    for (std::size_t size : kSizes) {
      std::vector<double> took;
      for (int r = 0; r < rounds; ++r) took.push_back(Ms(client.get("/assets/bench-" + std::to_string(size) + ".txt").took));
      const double median = MedianMs(took);
      if (size == 1024) one_kb = median;
      if (size == 5120) five_kb = median;
      std::printf("%7zu KB %11.3f ms\n", size / 1024, median);
    }
    const double ratio = one_kb > 0 ? five_kb / one_kb : 0;
    std::printf("\n5 KB / 1 KB answer: %.2f (aim at most 2)\n", ratio);
    status = ratio <= 2 ? 0 : 1;
  }
  fs::remove_all(root);
  return status;
}
