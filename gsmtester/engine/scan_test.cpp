// The port scan against gammu's dummy phone (the virtual port) and a silent
// pty, with short pauses and time-outs.
#include "gsmtester/engine/scan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/modem/gammu_modem.h"
#include "common/modem/port_release.h"
#include "common/modem/testing/scripted_at_modem.h"
#include "gsmtester/testing/pin_locked_modem.h"
#include "gsmtester/testing/silent_pty.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Stores each kind of report in its own list. Order is kept within a list, but a test cannot tell
// from them whether a status came before or after a progress value.
struct RecordingHooks final : ScanHooks {
  void Status(const std::string& text) override { status.push_back(text); }
  void Progress(int value) override { progress.push_back(value); }
  void PortDone(const std::string& line) override { lines.push_back(line); }
  void ComponentError(const std::string& text) override { errors.push_back(text); }
  std::vector<std::string> status, lines, errors;
  std::vector<int> progress;
};

class ScanTest : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time apart, and remove_all clears
  // what an earlier run with the same id may have left.
  ScanTest() : home_(fs::temp_directory_path() / ("zeb-scan-" + std::to_string(::getpid()))) {
    fs::remove_all(home_);
    fs::create_directories(home_);
    // Zero makes Pause return at once, so the tests spend no time in the scan's fixed waits.
    options_.settle = options_.after_success = options_.after_scan = 0ms;
    options_.answer_timeout = 100ms;
  }
  ~ScanTest() override { fs::remove_all(home_); }

  // Without a factory of its own, a test gets the gammu one for the temporary home. hooks_ is
  // shared by all scans of a test and keeps adding up, while each result starts empty.
  ScanResult Scan(const std::vector<std::string>& ports, ModemFactory modems = {}) {
    if (!modems) modems = gammu_modem_factory(home_);
    return RunScan(ports, working_, modems, options_, hooks_);
  }

  fs::path home_;
  ScanOptions options_;
  SerialSettings working_{"", 9600, 8, "N", "1"};
  RecordingHooks hooks_;
};

TEST_F(ScanTest, AModemThatAnswersAtTheFirstSpeedIsRecordedThereAndNoLowerSpeedIsTried) {
  const ScanResult result = Scan({"virtual"});
  ASSERT_EQ(result.modems.size(), 1u);
  // 115200 is the first entry of kScanSpeeds, so finding it here together with just two status
  // lines shows that the loop stopped after one attempt.
  EXPECT_EQ(result.modems[0], (FoundModem{.manufacturer = "Gammu", .port = "virtual", .baud_rate = 115200,
                                          .data_bits = 8, .parity = "N", .stop_bits = "1"}));
  EXPECT_EQ(hooks_.status, (std::vector<std::string>{"Trying virtual at bandrate 115200", "Connection successful"}));
  EXPECT_EQ(hooks_.lines, std::vector<std::string>{"virtual - successful"});
  EXPECT_EQ(result.ListLines(), std::vector<std::string>{"Gammu - virtual @ 115200 bandrate"});
  // Searched for rather than expected last, because Run sets the bar to 0 before each port and
  // again at the end.
  EXPECT_NE(std::find(hooks_.progress.begin(), hooks_.progress.end(), 42), hooks_.progress.end())
      << "the bar shows the signal of the modem found";
}

TEST_F(ScanTest, ASilentPortIsGivenUpAtEverySpeedWithinItsTimeOutsAndTheScanGoesOn) {
  testing::SilentPty silent;
  const auto started = std::chrono::steady_clock::now();
  const ScanResult result = Scan({silent.path(), "virtual"});
  const auto took = std::chrono::steady_clock::now() - started;

  // With the fixture's 100 ms this allows 8 * 100 ms + 3 s = 3.8 s; the extra 3 s leave room for
  // the virtual port's connection and a slow machine.
  EXPECT_LT(took, 8 * options_.answer_timeout + 3s) << "eight short looks, not gammu's half minute each";
  EXPECT_EQ(hooks_.lines, (std::vector<std::string>{silent.path() + " - un-successful", "virtual - successful"}));
  EXPECT_EQ(std::count_if(hooks_.status.begin(), hooks_.status.end(),
                          [](const std::string& s) { return s.ends_with(" un-successful, trying lower bandrate"); }),
            8);
  // Entry 0 is the "Trying" line of the first speed, so entry 1 is that attempt's outcome.
  EXPECT_EQ(hooks_.status[1], silent.path() + " - Bandrate 115200 un-successful, trying lower bandrate");
  EXPECT_EQ(result.ListLines(), std::vector<std::string>{"Gammu - virtual @ 115200 bandrate"});
}

TEST_F(ScanTest, NothingFoundLeavesThePortLinesAndNoPortEndsAtOnce) {
  testing::SilentPty silent;
  EXPECT_EQ(Scan({silent.path()}).ListLines(), std::vector<std::string>{silent.path() + " - un-successful"});
  // With no ports the loop body never runs, so neither a modem nor a port line can appear.
  const ScanResult none = Scan({});
  EXPECT_TRUE(none.modems.empty());
  EXPECT_TRUE(none.port_lines.empty());
}

TEST_F(ScanTest, APortThatCannotBeOpenedIsReportedAtEachSpeed) {
  // Nothing creates this file in the fresh home, so opening it fails. The leading slash makes it a
  // full path and not a name under /dev.
  const ScanResult result = Scan({(home_ / "ttyUSB9").string()});
  EXPECT_EQ(hooks_.status[1], "Error Connecting on COM port " + (home_ / "ttyUSB9").string());
  EXPECT_EQ(result.port_lines, std::vector<std::string>{(home_ / "ttyUSB9").string() + " - un-successful"});
}

TEST_F(ScanTest, ASimThatAsksForItsPinEndsTheScan) {
  std::atomic<int> connects = 0;
  options_.probe = [](const std::string&, int) { return ProbeResult{ProbeResult::Outcome::Answered, {}}; };
  const ScanResult result =
      Scan({"/dev/ttyUSB0", "/dev/ttyUSB1"}, [&] { return std::make_unique<testing::PinLockedModem>(&connects); });
  EXPECT_TRUE(result.pin_locked);
  EXPECT_EQ(connects.load(), 1) << "no other speed and no other port";
  EXPECT_EQ(hooks_.status.back(), "It looks like the SIM has a PIN Lock code, please disable this and try again");
  EXPECT_EQ(hooks_.errors, std::vector<std::string>{hooks_.status.back()}) << "also shown in a box";
  // Run returns before PortDone when the PIN is asked for, so even the port that was tried gets no
  // line.
  EXPECT_TRUE(hooks_.lines.empty());
}

// The console keeps its modem open all night: the scan asks it to let go,
// as the read and the send do, and finds the modem once it has.
TEST_F(ScanTest, APortTheConsoleHoldsIsAskedForAndScanned) {
  testing::ScriptedAtModem modem;
  const int console = ::open(modem.device().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(console, 0);
  // flock belongs to the open file, not to the process, so this descriptor keeps the scan out
  // although both run in the same test.
  ASSERT_EQ(::flock(console, LOCK_EX | LOCK_NB), 0);
  options_.port_requests = home_ / "Data" / "port-requests";
  // The console's side: it closes the port once a request stands.
  std::atomic<bool> asked = false;
  std::thread console_side([&] {
    const PortReleaseRequests requests(options_.port_requests);
    // Waits at most 200 * 25 ms = 5 s for the request, so a scan that never asks fails the test
    // instead of hanging it.
    for (int i = 0; i < 200 && !requests.Find(modem.device()); ++i) std::this_thread::sleep_for(25ms);
    // Stored before the close that frees the lock, and read by the test only after join.
    asked = requests.Find(modem.device()).has_value();
    ::close(console);
  });
  const ScanResult result = Scan({modem.device()});
  console_side.join();
  EXPECT_TRUE(asked);
  ASSERT_EQ(result.modems.size(), 1u);
  // The top speed shows that the modem was found in the same attempt, by the second look after the
  // port came free, and not at a lower speed.
  EXPECT_EQ(result.modems[0].baud_rate, 115200);
  EXPECT_EQ(hooks_.status[1], modem.device() + " is held by ZebConsole; asking it to let go");
}

TEST_F(ScanTest, AHeldPortIsSkippedWhenThereIsNoConsoleToAsk) {
  testing::ScriptedAtModem modem;
  const int other = ::open(modem.device().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  // The fixture leaves port_requests empty, so ConsoleLetGo returns false at once and each speed
  // ends in the in-use message without the long wait.
  const ScanResult result = Scan({modem.device()});
  ::close(other);
  EXPECT_TRUE(result.modems.empty());
  EXPECT_EQ(hooks_.status[1], modem.device() + " is in use by another program (ZebConsole polling it?); skipped");
}

}  // namespace
}  // namespace zeb
