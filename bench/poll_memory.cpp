// Peak memory of one poll of a full modem: 10,000 SMS stored on the virtual
// modem (gammu's dummy phone in its folder), 5,000 on the SIM and 5,000 in
// the device memory, read by the poll worker through gammu, handed over one
// by one to the console as the program builds it (every subsystem
// installed, started through its start-up), stored in a real database
// file, and deleted from the modem. Prints the peak resident memory of the
// process (ru_maxrss).
//
// The virtual clock steps one millisecond per message, as a burst of SMS
// read from a modem does.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <unistd.h>

#include <filesystem>

#include "bench_console.h"
#include "common/modem/virtual_modem.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPerMemory = 5'000;
constexpr double kAimMegabytes = 100;

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main() {
  using namespace zeb;
  using namespace std::chrono_literals;
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("zeb-poll-memory-bench-" + std::to_string(::getpid()));
  const DataHome home = bench::SeedBenchHome(root, /*event_log=*/false);

  VirtualModemFolder phone(VirtualModemFolder::default_root(home.root()));
  const WallTime arrival = VirtualEventLoop::default_wall_start() - 1h;
  for (int i = 0; i < 2 * kPerMemory; ++i) {
    phone.put_incoming_sms(bench::GuestPhone(i), "Shout out to table " + std::to_string(i) + " from the birthday crew!",
                           i < kPerMemory ? "SM" : "ME", arrival + std::chrono::seconds(i));
  }

  bench::BenchConsole console(home, /*event_log=*/false);
  ConsoleSubsystems& parts = console.parts();
  int handed = 0;
  parts.gsm->set_process_message([&](const std::string& number, const std::string& text, const std::string& time_text) {
    console.loop().advance(1ms);
    parts.intake->ProcessMessage(number, text, time_text);
    ++handed;
  });
  GsmLink& gsm = *parts.gsm;
  const double before = PeakMegabytes();

  const auto start = Clock::now();
  if (!gsm.poll_running()) gsm.GetTxtTimerTimer();
  const bool ended = console.loop().run_until([&] { return !gsm.modem_busy(); }, 30min);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double peak = PeakMegabytes();

  const int left = phone.stored_part_count("SM") + phone.stored_part_count("ME");
  std::printf("poll of %d stored SMS: %d handed over, %d left on the modem, %.1f s (%.0f SMS/s)\n",
              2 * kPerMemory, handed, left, seconds, handed / seconds);
  std::printf("peak RSS before the poll:  %8.1f MB\n", before);
  std::printf("peak RSS of the poll:      %8.1f MB\n", peak);
  std::printf("aim under %.0f MB:           %8.2fx of the aim\n", kAimMegabytes, peak / kAimMegabytes);
  const bool met = ended && handed == 2 * kPerMemory && left == 0 && peak < kAimMegabytes;
  gsm.Close();
  console.loop().run_until([&] { return !gsm.modem_busy() && !gsm.listening(); });
  fs::remove_all(root);
  return met ? 0 : 1;
}
