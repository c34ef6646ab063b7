// Peak memory of one poll of a full modem: 10,000 SMS stored on the virtual
// modem (gammu's dummy phone in its folder), 5,000 on the SIM and 5,000 in
// the device memory, read by the poll worker through gammu, handed over one
// by one to the real intake with moderation and output installed as the
// console installs them, stored in a real database file, and deleted from
// the modem. Prints the peak resident memory of the process (ru_maxrss).
//
// The virtual clock steps one millisecond per message, as a burst of SMS
// read from a modem does.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "common/modem/gammu_modem.h"
#include "common/modem/virtual_modem.h"
#include "console/gsm/gsm_link.h"
#include "console/intake/intake.h"
#include "console/moderation/moderation.h"
#include "console/output/output.h"
#include "console/testing/test_console.h"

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
  testing::TestConsole console;
  ConsoleContext& ctx = console.ctx();

  Intake intake(ctx);
  intake.Install();
  intake.LoadWordLists();
  Moderation moderation(ctx);
  moderation.Install();
  moderation.RegisterDispatch(intake.dispatch());
  Output output(ctx);
  output.Install();
  output.WatchOutputTicks(moderation.rotation);

  int handed = 0;
  GsmLink gsm(ctx, gammu_modem_factory(console.home().root(), [&] { return console.loop().wall_now(); }),
              [&](const std::string& number, const std::string& text, const std::string& time_text) {
                console.loop().advance(1ms);
                intake.ProcessMessage(number, text, time_text);
                ++handed;
              });
  ctx.with.sms = &gsm;
  gsm.set_serial({std::string(kVirtualPort), 115200, 8, "N", "1"});

  VirtualModemFolder phone(VirtualModemFolder::default_root(console.home().root()));
  const WallTime arrival = console.loop().wall_now() - 1h;
  for (int i = 0; i < 2 * kPerMemory; ++i) {
    phone.put_incoming_sms("+4477" + std::to_string(10000000 + i),
                           "Shout out to table " + std::to_string(i) + " from the birthday crew!",
                           i < kPerMemory ? "SM" : "ME", arrival + std::chrono::seconds(i));
  }
  const double before = PeakMegabytes();

  const auto start = Clock::now();
  gsm.GetTxtTimerTimer();
  const bool ended = console.loop().run_until([&] { return !gsm.modem_busy(); }, 30min);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double peak = PeakMegabytes();

  const int left = phone.stored_part_count("SM") + phone.stored_part_count("ME");
  std::printf("poll of %d stored SMS: %d handed over, %d left on the modem, %.1f s (%.0f SMS/s)\n",
              2 * kPerMemory, handed, left, seconds, handed / seconds);
  std::printf("peak RSS before the poll:  %8.1f MB\n", before);
  std::printf("peak RSS of the poll:      %8.1f MB\n", peak);
  std::printf("aim under %.0f MB:           %8.2fx of the aim\n", kAimMegabytes, peak / kAimMegabytes);
  return ended && handed == 2 * kPerMemory && left == 0 && peak < kAimMegabytes ? 0 : 1;
}
