// The inbox poller on gammu's AT driver, against a scripted modem on a
// pseudo terminal, with the real intake storing what is handed over.
#include <gtest/gtest.h>

#include "common/files/file_io.h"
#include "common/modem/gammu_modem.h"
#include "common/modem/testing/scripted_at_modem.h"
#include "common/text/date_format.h"
#include "console/gsm/get_txt_msg.h"
#include "console/gsm/gsm_link.h"
#include "console/intake/testing/intake_test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

const WallTime kArrival = MakeLocalTime(2014, 3, 7, 21, 4, 10);

// One run of the console: its own database, intake and poller.
struct ConsoleRun {
  explicit ConsoleRun(const std::string& port)
      : link(console.ctx(), gammu_modem_factory(console.home().root(), [] { return kArrival + 1min; }),
             [this](const std::string& sender, const std::string& text, const std::string& time_text) {
               handed.push_back(sender + "|" + text);
               console.intake.ProcessMessage(sender, text, time_text);
             }) {
    link.set_serial({port, 115200, 8, "N", "1"});
  }

  void Poll() {
    link.GetTxtTimerTimer();
    ASSERT_TRUE(console.loop().run_until([&] { return !link.modem_busy(); }));
  }

  testing::IntakeTestConsole console;
  std::vector<std::string> handed;
  GsmLink link;
};

TEST(GsmPollAtTest, SimAndDeviceMessagesAreReadOnceAndDeletedSoARestartStoresNothingTwice) {
  testing::ScriptedAtModem modem;
  modem.PutIncomingSms("SM", "+441111", "on the sim", kArrival);
  const std::string with_nul("in the\0phone \u2615", 16);
  modem.PutIncomingSms("ME", "+442222", with_nul, kArrival + 1s);

  {
    ConsoleRun first(modem.device());
    first.Poll();
    EXPECT_EQ(first.handed, (std::vector<std::string>{"+441111|on the sim", "+442222|" + with_nul}));
    EXPECT_EQ(first.console.Count("SELECT COUNT(*) FROM Messages"), 2);
    EXPECT_EQ((*first.console.LastMessage())["Msg"].as_text(), with_nul);
    // The message log, an INI file, cannot hold the NUL.
    const std::string message_log = ReadFileIfExists(first.console.ctx().logs.message_log_path()).value_or("");
    EXPECT_NE(message_log.find("in thephone \u2615"), std::string::npos) << message_log;
    EXPECT_EQ(message_log.find('\0'), std::string::npos);
    EXPECT_TRUE(first.console.ErrorLogLines().empty());
  }
  EXPECT_EQ(modem.StoredCount("SM"), 0);
  EXPECT_EQ(modem.StoredCount("ME"), 0);

  // After a restart the intake no longer knows what it has seen: only the
  // modem can keep a message from being stored again.
  ConsoleRun second(modem.device());
  second.Poll();
  EXPECT_TRUE(second.handed.empty());
  EXPECT_EQ(second.console.Count("SELECT COUNT(*) FROM Messages"), 0);
}

}  // namespace
}  // namespace zeb
