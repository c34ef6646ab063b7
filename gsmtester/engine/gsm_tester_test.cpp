// The GSM tester's window against gammu's dummy phone and a silent pty, with
// a real worker thread on a virtual loop.
#include "gsmtester/engine/gsm_tester.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/ini/ini_file.h"
#include "common/loop/virtual_event_loop.h"
#include "common/modem/gammu_modem.h"
#include "common/modem/serial_settings.h"
#include "common/modem/virtual_modem.h"
#include "common/settings/paths.h"
#include "common/text/date_format.h"
#include "gsmtester/testing/silent_pty.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Drives GsmTester through its public calls and checks the view, the alerts, the files in the home
// and the messages in the dummy phone. The fixture gives each test an emptied home folder, two
// listed ports of which only "virtual" answers, and a started tester. A test calls the tester,
// turns the loop until no job is left and then looks at the result. Nothing the worker reports
// reaches the view until the loop is turned, so what is checked right after a call is the state
// that call itself set.
class GsmTesterTest : public ::testing::Test {
 protected:
  GsmTesterTest() : home_(fs::temp_directory_path() / ("zeb-tester-" + std::to_string(::getpid()))) {
    fs::remove_all(home_);
    fs::create_directories(home_);
    ScanOptions scan;
    // No pauses are needed with a dummy phone, and the silent port is given up after 100 ms per
    // try.
    scan.settle = scan.after_success = scan.after_scan = 0ms;
    scan.answer_timeout = 100ms;
    tester_ = std::make_unique<GsmTester>(
        loop_,
        GsmTesterOptions{.home = home_,
                         .modem_factory = gammu_modem_factory(home_),
                         .list_ports = [this] { return std::vector<std::string>{silent_.path(), "virtual"}; },
                         .scan = scan},
        nullptr);
    tester_->Start();
  }
  ~GsmTesterTest() override {
    // The tester goes first, so that its worker and log are done with the folder before it is
    // removed.
    tester_.reset();
    fs::remove_all(home_);
  }

  GsmTester& tester() { return *tester_; }
  // One wait covers a chain of jobs: JobEnded starts the follow-up within the same call on the
  // loop, so busy() is true again before the condition is next looked at.
  bool WaitIdle() { return loop_.run_until([&] { return !tester().busy(); }); }
  // Makes a new object on each call; the messages live in the folder under the home, which the
  // tester's modem uses too.
  VirtualModemFolder phone() { return VirtualModemFolder(VirtualModemFolder::default_root(home_)); }

  // A failed ASSERT leaves only this helper, not the test that called it.
  void ScanAndChooseTheVirtualModem() {
    tester().RunSetup({"virtual"});
    ASSERT_TRUE(WaitIdle());
    tester().ChooseModem(0);
    ASSERT_TRUE(WaitIdle());
  }

  std::vector<std::string> InboxTexts() {
    std::vector<std::string> texts;
    for (const InboxRow& row : tester().view().inbox) texts.push_back(row.message);
    return texts;
  }

  fs::path home_;
  testing::SilentPty silent_;
  VirtualEventLoop loop_;
  std::unique_ptr<GsmTester> tester_;
};

// Start() alone must have made both folders, before any scan.
TEST_F(GsmTesterTest, ScanOverTheCheckedPortsFindsTheModemAndGivesUpTheSilentOne) {
  EXPECT_TRUE(fs::is_directory(home_ / "Logs"));
  EXPECT_TRUE(fs::is_directory(home_ / "Conf"));
  tester().RunSetup({"virtual", silent_.path()});
  EXPECT_FALSE(tester().view().setup_enabled);
  EXPECT_EQ(tester().view().note, "Please wait.....");
  ASSERT_TRUE(WaitIdle());

  EXPECT_EQ(tester().view().modem_list, std::vector<std::string>{"Gammu - virtual @ 115200 bandrate"});
  EXPECT_TRUE(tester().view().modem_list_enabled);
  EXPECT_EQ(tester().view().note, "Select your modem");
  EXPECT_EQ(tester().view().status, "1 Modem(s) found");
  EXPECT_TRUE(tester().view().setup_enabled);

  // The second scan drops the modem found by the first, so the list shows the port's failure line
  // and cannot be picked from.
  tester().RunSetup({silent_.path()});
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(tester().view().modem_list, std::vector<std::string>{silent_.path() + " - un-successful"});
  EXPECT_FALSE(tester().view().modem_list_enabled);
  // Thrown for the unknown port, as the tester is idle at this point.
  EXPECT_THROW(tester().RunSetup({"/dev/not-listed"}), TesterInputError);
}

// One message is put into each memory, so the inbox shows which memory was read.
TEST_F(GsmTesterTest, ChoosingTheModemSavesItsSettingsAsValuesTheConsoleReadsAndReadsTheInbox) {
  const WallTime arrival = MakeLocalTime(2024, 3, 8, 21, 5, 7);
  phone().put_incoming_sms("+447700900123", "Hello tester", "SM", arrival);
  phone().put_incoming_sms("+447700900456", "In the phone", "ME", arrival);
  ScanAndChooseTheVirtualModem();

  const IniFile zebconf(DataHome(home_).zebconf_ini());
  // The flag true is stored as "1".
  EXPECT_EQ(zebconf.read("SETUP", "ModemSet"), "1");
  EXPECT_EQ(zebconf.read("SETUP", "Manufacturer"), "Gammu");
  const SerialKeyTexts stored{*zebconf.read("SETUP", "ComPort"), *zebconf.read("SETUP", "BandRate"),
                              *zebconf.read("SETUP", "DataBits"), *zebconf.read("SETUP", "Parity"),
                              *zebconf.read("SETUP", "StopBits")};
  EXPECT_EQ(stored, (SerialKeyTexts{"virtual", "115200", "8", "None", "1"}));
  // The console's port list differs from the tester's, to show that the stored port is found by
  // its name and not by its place in a list.
  const std::vector<std::string> console_ports{"/dev/ttyS0", "virtual"};
  EXPECT_EQ(apply_serial_choices(read_serial_choices(stored, console_ports), console_ports),
            (SerialSettings{"virtual", 115200, 8, "N", "1"}))
      << "the console reads what the tester wrote";

  // The memory is "SM" by default, so the message in "ME" must not appear.
  ASSERT_EQ(tester().view().inbox.size(), 1u);
  EXPECT_EQ(tester().view().inbox[0].from, "+447700900123");
  EXPECT_EQ(tester().view().inbox[0].message, "Hello tester");
  EXPECT_EQ(tester().view().inbox[0].time, "08/03/2024 21:05:07");
  EXPECT_EQ(tester().view().log, (std::vector<std::string>{"Trying to connect to GSM device", "Connected to GSM device",
                                                           "Connected to SIM inbox", "1 Message(s) found",
                                                           "Disconncting from GSM device"}));
  EXPECT_EQ(tester().view().status, "Finished");
  EXPECT_TRUE(tester().view().delete_enabled);
  EXPECT_EQ(tester().view().signal_label, "Signal Strength");

  // SetMemory starts no read, so the modem is chosen again to read the other memory. The old rows
  // must be gone, not added to.
  tester().SetMemory("Phone");
  tester().ChooseModem(0);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(InboxTexts(), std::vector<std::string>{"In the phone"});
  EXPECT_EQ(tester().view().log[2], "Connected to DEVICE inbox");
}

// Rows in the middle and at the end are deleted together, which would show a wrong row going if
// positions shifted between the deletes.
TEST_F(GsmTesterTest, DeletingRowsTwoAndFiveRemovesExactlyThoseAndReadsAgain) {
  for (int i = 1; i <= 5; ++i) {
    phone().put_incoming_sms("+44770090000" + std::to_string(i), "text " + std::to_string(i), "SM",
                             MakeLocalTime(2024, 3, 8, 21, i));
  }
  ScanAndChooseTheVirtualModem();
  ASSERT_EQ(InboxTexts().size(), 5u);

  tester().DeleteMessages({2, 5});
  ASSERT_TRUE(WaitIdle());  // the delete, then the read it starts
  EXPECT_EQ(InboxTexts(), (std::vector<std::string>{"text 1", "text 3", "text 4"}));
  // Counted in the phone's own store, so the rows are gone there and not only from the view.
  EXPECT_EQ(phone().stored_part_count("SM"), 3);
}

// The first send finds the tester idle and starts at once; the second has to wait for a read.
TEST_F(GsmTesterTest, TheTestSmsGoesOutAndOneAskedForDuringAReadWaitsForIt) {
  ScanAndChooseTheVirtualModem();
  tester().SendTestSms("+447700900999");
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(phone().sent_messages().size(), 1u);
  EXPECT_EQ(phone().sent_messages()[0].text, "This is a test SMS message from ZEB Variro");
  EXPECT_EQ(tester().alerts().last_text(), "Message sent!");
  EXPECT_EQ(tester().view().log.back(), "SMS Sent");

  tester().ChooseModem(0);  // a read runs now
  tester().SendTestSms("+447700900888");
  // The number is queued: the caption has changed and nothing has gone out. The loop has not
  // turned since ChooseModem, so the read cannot have been marked as ended.
  EXPECT_EQ(tester().view().send_caption, "Sending Message...Please wait...");
  EXPECT_EQ(phone().sent_messages().size(), 1u);
  // The message can be stored while its job is still running, so the wait also asks for an idle
  // tester before the caption and the button are checked.
  ASSERT_TRUE(loop_.run_until([&] { return phone().sent_messages().size() == 2 && !tester().busy(); }));
  EXPECT_EQ(phone().sent_messages()[1].number, "+447700900888");
  EXPECT_EQ(tester().view().send_caption, "Send Message");
  EXPECT_TRUE(tester().view().send_enabled);
}

// The number is checked by the job and not by SendTestSms, so the call itself does not throw.
TEST_F(GsmTesterTest, AWorkerErrorIsLoggedAndShown) {
  ScanAndChooseTheVirtualModem();
  tester().SendTestSms("not a number");
  ASSERT_TRUE(WaitIdle());
  const std::string shown = tester().alerts().last_text();
  EXPECT_TRUE(shown.starts_with("Error (2101): ")) << shown;
  EXPECT_TRUE(shown.ends_with(" (Thread Connect)")) << shown;
  // The log gets the same text as the alert, without the alert's title, and the one failure makes
  // one entry.
  const auto logged = IniFile(home_ / "Logs" / "Error Log.ini").entries("ErrorLog");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].second, shown);
}

}  // namespace
}  // namespace zeb
