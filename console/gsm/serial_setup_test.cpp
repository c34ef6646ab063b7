// The System Setup panel's serial settings and "Test Connection".
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <tuple>

#include "common/db/testing/temp_folder.h"
#include "common/modem/serial_ports.h"
#include "common/modem/testing/test_pty.h"
#include "common/settings/settings.h"
#include "console/gsm/test_connection.h"
#include "console/gsm/serial_setup.h"
#include "console/gsm/testing/fake_modem.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

// A console with a fake modem and a fixed port list, already filled and loaded. Polling is off
// until a test starts it, so a test can tell whether a save or an apply turned it on.
class SerialSetupTest : public ::testing::Test {
 protected:
  explicit SerialSetupTest(std::function<void(const DataHome&)> prepare = {})
      : console_(prepare),
        link_(console_.ctx(), modem_.factory(), {}),
        setup_(console_.ctx(), link_, [] { return std::vector<std::string>{"COM3", "virtual", "COM10"}; }),
        test_(console_.ctx(), link_, setup_, modem_.factory()) {
    modem_.loop = &console_.loop();
    // The list comes first: LoadChoices looks the stored port up in it, by name or by position.
    setup_.FillPortList();
    setup_.LoadChoices();
  }
  // A poll or test may still be using the fake modem; waiting here keeps the members alive until
  // it is done.
  ~SerialSetupTest() override { console_.loop().run_until([&] { return !link_.modem_busy(); }); }

  std::string Stored(const TextKey& key) { return ReadSetting(console_.ctx().zebconf, key); }

 public:
  // A form that every check accepts, for tests to spoil one field at a time. The blanks around the
  // number are there to show the trimming. Public because PortListTest uses it as well.
  static SerialForm Form(std::string port) {
    return SerialForm{.port = std::move(port), .speed = "115200", .data_bits = "8", .parity = "None",
                      .stop_bits = "1", .number = " 07 777 ", .pin_check = true};
  }

 protected:

  // The order matters: each member is built from those above it and destroyed before them.
  testing::TestConsole console_;
  testing::FakeModemScript modem_;
  GsmLink link_;
  SerialSetup setup_;
  ConnectionTest test_;
};

TEST_F(SerialSetupTest, PortsSortWithoutRegardToCaseAndSavingStoresTheValueAndStartsPolling) {
  // Names sort as text, not by number: COM10 comes before COM3 because '1' sorts before '3'.
  EXPECT_EQ(setup_.ports(), (std::vector<std::string>{"COM10", "COM3", "virtual"}));
  EXPECT_FALSE(link_.polling_enabled());

  setup_.SaveSettings(Form("COM10"));
  EXPECT_EQ(Stored(setting::ComPort), "COM10");
  EXPECT_EQ(Stored(setting::BandRate), "115200");
  EXPECT_EQ(Stored(setting::DataBits), "8");
  EXPECT_EQ(Stored(setting::Parity), "None");
  EXPECT_EQ(Stored(setting::StopBits), "1");
  // Only the outer blanks of " 07 777 " go; the one inside stays.
  EXPECT_EQ(Stored(setting::Number), "07 777");
  EXPECT_TRUE(ReadSetting(console_.ctx().zebconf, setting::PinCheck));
  EXPECT_FALSE(ReadSetting(console_.ctx().zebconf, setting::RunConf));
  // The file keeps the panel's word "None", while the link's record holds the driver's "N".
  EXPECT_EQ(link_.serial(), (SerialSettings{"COM10", 115200, 8, "N", "1"}));

  ASSERT_TRUE(link_.polling_enabled());
  console_.loop().advance(5000ms);
  ASSERT_TRUE(console_.loop().run_until([&] { return !link_.modem_busy(); }));
  EXPECT_EQ(modem_.ports(), std::vector<std::string>{"COM10"});
}

TEST_F(SerialSetupTest, SavedValuesReadBackAfterAPortIsPluggedIn) {
  setup_.SaveSettings(Form("COM3"));
  // Read back from the file, so the second SerialSetup works from what was stored and not from
  // what the first left in memory.
  console_.settings() = LoadZebConf(console_.ctx().zebconf);
  SerialSetup later(console_.ctx(), link_, [] { return std::vector<std::string>{"COM1", "COM3", "virtual"}; });
  later.FillPortList();
  later.LoadChoices();
  EXPECT_EQ(later.form().port, "COM3");  // a stored position would now name COM3's neighbour
}

// Each key is tried as a value before it counts as a position. Port "1" is no name in the list, so
// it means the second entry, COM3; parity "2" means Even. Data bits "4" and stop bits "1" are
// values of their lists and are taken as such.
TEST_F(SerialSetupTest, OldPositionsStillRead) {
  auto& setup = console_.settings().setup;
  setup.ComPort = "1";
  setup.BandRate = "7";
  setup.DataBits = "4";
  setup.Parity = "2";
  setup.StopBits = "1";
  setup_.LoadChoices();
  const SerialForm form = setup_.form();
  EXPECT_EQ(form.port, "COM3");
  EXPECT_EQ(form.speed, "115200");
  EXPECT_EQ(setup_.unused_framing(), "DataBits 4, Parity Even");  // a value of the list wins over a position
  EXPECT_EQ(form.stop_bits, "1");
}

TEST_F(SerialSetupTest, SpeedPositionOutsideTheListLeavesNoChoiceAndApplyingFails) {
  console_.settings().setup.ComPort = "COM10";
  // Neither a speed nor a position within the speed list, so no speed is chosen although the port
  // is.
  console_.settings().setup.BandRate = "12";
  setup_.LoadChoices();
  EXPECT_EQ(setup_.form().speed, "");
  try {
    setup_.ApplySerialSettings();
    FAIL() << "no number conversion error";
  } catch (const Refusal& e) {
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the text open.
    EXPECT_EQ(std::string(e.what()).rfind("Number conversion error", 0), 0u) << e.what();
  }
  EXPECT_FALSE(link_.polling_enabled());
  // The throw comes before set_serial, so the link has not received even the port.
  EXPECT_EQ(link_.serial().port, "");
}

// Having no port is not an error, unlike a port without a speed: applying returns quietly and
// polling stays off.
TEST_F(SerialSetupTest, NoPortChosenChangesNothing) {
  console_.settings().setup.ComPort = "";
  setup_.LoadChoices();
  setup_.ApplySerialSettings();
  EXPECT_FALSE(link_.polling_enabled());
}

TEST_F(SerialSetupTest, OnlyTheFramingTheModemDriverUsesIsTaken) {
  // Each case differs from 8N1 in a single field, so a check that overlooked one of the three
  // would let its case through.
  for (auto [data_bits, parity, stop_bits] : {std::tuple{"7", "None", "1"}, {"8", "Even", "1"}, {"8", "None", "2"}}) {
    SerialForm form = Form("COM10");
    form.data_bits = data_bits;
    form.parity = parity;
    form.stop_bits = stop_bits;
    try {
      setup_.SaveSettings(form);
      FAIL() << data_bits << parity << stop_bits << " was taken";
    } catch (const Refusal& e) {
      EXPECT_STREQ(e.what(), std::string(kModemFramingOnly).c_str());
    }
    // The connection test has to refuse the same framing as a save does.
    EXPECT_THROW(test_.Start(form), Refusal);
  }
  // "0" is what a fresh console reads for the port, so finding it shows that the refusal came
  // before the first write.
  EXPECT_EQ(Stored(setting::ComPort), "0");  // nothing written
  EXPECT_FALSE(link_.polling_enabled());
}

TEST_F(SerialSetupTest, AnotherStoredFramingStillPollsWithTheDriversOwn) {
  auto& setup = console_.settings().setup;
  setup.ComPort = "COM3";
  setup.BandRate = "19200";
  setup.DataBits = "7";
  setup.Parity = "Even";
  setup.StopBits = "2";
  setup_.LoadChoices();
  // Shown as what runs, with a word about what was stored.
  EXPECT_EQ(setup_.form().data_bits, "8");
  EXPECT_EQ(setup_.form().parity, "None");
  EXPECT_EQ(setup_.form().stop_bits, "1");
  EXPECT_EQ(setup_.unused_framing(), "DataBits 7, Parity Even, StopBits 2");
  // Applied without a save: the stored speed 19200 is used, the stored framing is not.
  setup_.ApplySerialSettings();
  EXPECT_EQ(link_.serial(), (SerialSettings{"COM3", 19200, 8, "N", "1"}));
  EXPECT_TRUE(link_.polling_enabled());

  // A save replaces the stored framing with the driver's, and with that the note about unused
  // values goes.
  setup_.SaveSettings(Form("COM3"));
  EXPECT_EQ(Stored(setting::Parity), "None");
  EXPECT_EQ(setup_.unused_framing(), "");
}

// The port list on a scratch /dev whose links lead to a real pty, as a
// venue's udev rule, a by-id link or a Bluetooth port would lead to the
// modem.
class PortListTest : public ::testing::Test {
 protected:
  PortListTest() : link_(console_.ctx(), modem_.factory(), {}) {
    // All paths lie in the scratch folder, so the machine's own ports cannot get into the lists.
    // Only dev with serial/by-id is created, as links are made there.
    roots_ = {folder_ / "dev", folder_ / "sys-tty", folder_ / "sys-char"};
    std::filesystem::create_directories(roots_.dev / "serial" / "by-id");
  }
  ~PortListTest() override { console_.loop().run_until([&] { return !link_.modem_busy(); }); }

  std::string Dev(const std::string& name) { return (roots_.dev / name).string(); }
  void Link(const std::string& name) { std::filesystem::create_symlink(modem_pty_.slave_path(), roots_.dev / name); }
  // The lister owns a copy of the roots and scans them afresh at each FillPortList, so a link made
  // later is found by the next fill. Returning by value works although copying is deleted, because
  // the object is built directly in the caller's variable.
  SerialSetup MakeSetup() {
    return SerialSetup(console_.ctx(), link_, [roots = roots_] { return list_serial_ports(roots); });
  }
  // The result points into the given vector and is valid only as long as that is; null means the
  // name is not listed.
  static const PortEntry* Entry(const std::vector<PortEntry>& entries, const std::string& name) {
    for (const PortEntry& entry : entries) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }

  zeb::testing::TempFolder folder_;
  SerialPortRoots roots_;
  zeb::testing::TestPty modem_pty_;
  testing::TestConsole console_;
  testing::FakeModemScript modem_;
  GsmLink link_;
};

// Runs each kind of port name through load, save and a fresh listing. The name must come back
// exactly as stored each time, never replaced by the device a link leads to.
TEST_F(PortListTest, StoredPortsKeepTheirNamesAndStayChosenWhilePresentOrNot) {
  struct Case {
    const char* what;
    std::string stored;
    std::function<void()> prepare;
    bool present;
  };
  const Case cases[] = {
      {"udev symlink", Dev("gsmmodem"), [&] { Link("gsmmodem"); }, true},
      {"by-id name", Dev("serial/by-id/usb-Huawei_E173-if00-port0"),
       [&] { Link("serial/by-id/usb-Huawei_E173-if00-port0"); }, true},
      {"pty", modem_pty_.slave_path(), [] {}, true},
      {"missing for a moment", Dev("serial/by-id/usb-ZTE_MF190-if00"), [] {}, false},
  };
  for (const Case& c : cases) {
    c.prepare();
    // The case before left polling on; without this stop, the check after the save would pass even
    // if the save started nothing.
    link_.StopPolling();
    console_.settings().setup.ComPort = c.stored;
    SerialSetup setup = MakeSetup();
    setup.FillPortList();
    setup.LoadChoices();
    EXPECT_EQ(setup.form().port, c.stored) << c.what;
    const std::vector<PortEntry> entries = setup.port_entries();  // the entry points into it
    const PortEntry* entry = Entry(entries, c.stored);
    ASSERT_TRUE(entry) << c.what;
    EXPECT_EQ(entry->present, c.present) << c.what;

    SerialForm form = SerialSetupTest::Form(c.stored);
    // Works for the missing port too, because LoadChoices has put its name in the list and a
    // listed name needs no device.
    setup.SaveSettings(form);
    EXPECT_EQ(ReadSetting(console_.ctx().zebconf, setting::ComPort), c.stored) << c.what;
    EXPECT_EQ(link_.serial().port, c.stored) << c.what;
    EXPECT_TRUE(link_.polling_enabled()) << c.what;
    setup.FillPortList();  // the page reads the list afresh
    EXPECT_EQ(setup.form().port, c.stored) << c.what;
  }
}

TEST_F(PortListTest, ALinkIsListedUnderItsOwnNameWithTheDeviceItNamesNow) {
  Link("serial/by-id/usb-Huawei_E173-if00-port0");
  SerialSetup setup = MakeSetup();
  setup.FillPortList();
  const std::vector<PortEntry> entries = setup.port_entries();  // the entry points into it
  const PortEntry* entry = Entry(entries, Dev("serial/by-id/usb-Huawei_E173-if00-port0"));
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->present);
  // The pty's path is resolved as well, so both sides name the final device whatever links lie
  // between.
  EXPECT_EQ(entry->device, std::filesystem::canonical(modem_pty_.slave_path()).string());
}

TEST_F(PortListTest, AMissingPortComesBackPresentAfterAReplug) {
  console_.settings().setup.ComPort = Dev("gsmmodem");
  SerialSetup setup = MakeSetup();
  setup.FillPortList();
  setup.LoadChoices();
  // The temporary vector lives to the end of the full statement, so the pointer into it is still
  // good here.
  ASSERT_FALSE(Entry(setup.port_entries(), Dev("gsmmodem"))->present);
  Link("gsmmodem");
  // The same object is filled again, as after a replug: the name was kept in the list and now has
  // a device behind it.
  setup.FillPortList();
  EXPECT_TRUE(Entry(setup.port_entries(), Dev("gsmmodem"))->present);
  EXPECT_EQ(setup.form().port, Dev("gsmmodem"));
}

TEST_F(PortListTest, ANamedPathIsTakenWhenItIsATerminalDevice) {
  std::ofstream(roots_.dev / "notes.txt") << "not a port";
  SerialSetup setup = MakeSetup();
  setup.FillPortList();
  // Three ways to fail: a character device that is no terminal, a plain file, and a path where
  // nothing exists.
  for (const std::string& path : {std::string("/dev/null"), Dev("notes.txt"), Dev("ttyUSB7")}) {
    EXPECT_THROW(setup.SaveSettings(SerialSetupTest::Form(path)), Refusal) << path;
  }
  EXPECT_EQ(ReadSetting(console_.ctx().zebconf, setting::ComPort), "0");

  setup.SaveSettings(SerialSetupTest::Form(modem_pty_.slave_path()));
  EXPECT_EQ(ReadSetting(console_.ctx().zebconf, setting::ComPort), modem_pty_.slave_path());
  // The accepted path joins the list, so the panel can show it as the chosen entry.
  const auto& ports = setup.ports();
  EXPECT_NE(std::find(ports.begin(), ports.end(), modem_pty_.slave_path()), ports.end());
}

TEST_F(SerialSetupTest, VenueNumberFieldTakesNoLetters) {
  // Only the letters go, so the blank before "abc" stays at the end.
  EXPECT_EQ(FilterVenueNumber("07 777 abc"), "07 777 ");
  EXPECT_EQ(FilterVenueNumber("+44 (0) 7-12"), "+44 (0) 7-12");
  SerialForm form = Form("COM10");
  // A save does not filter the letters out quietly: it refuses the whole form, and the port and
  // speed with it.
  form.number = "07 777 abc";
  EXPECT_THROW(setup_.SaveSettings(form), Refusal);
  EXPECT_EQ(Stored(setting::Number), "00000000000");  // nothing written
}

TEST_F(SerialSetupTest, SuccessfulTestShowsWhatTheModemReports) {
  // The delays are given in milliseconds and shown in seconds: 1500 becomes "1.5" and 30000
  // becomes "30".
  modem_.send_delay_ms = 1500;
  modem_.timeout_ms = 30000;
  modem_.signal = 74;
  link_.StartPolling();
  test_.Start(Form("COM10"));
  EXPECT_EQ(test_.caption(), "Please Wait...");
  // Polling was on and must rest while the test has the modem; it is back on once the test ends.
  EXPECT_FALSE(link_.polling_enabled());
  EXPECT_TRUE(console_.ctx().ui.busy());
  ASSERT_TRUE(console_.loop().run_until([&] { return !test_.running(); }));

  ASSERT_TRUE(test_.outcome());
  EXPECT_TRUE(test_.outcome()->success);
  EXPECT_EQ(test_.outcome()->message, "Connection successful");
  EXPECT_EQ(test_.outcome()->signal, 74);
  const ConnectionFields& f = test_.fields();
  EXPECT_EQ(f.send_delay, "1.5");
  EXPECT_EQ(f.timeout, "30");
  EXPECT_EQ(f.send_retry, "2");
  EXPECT_EQ(f.signal_label, "Signal Strength (74%)");
  EXPECT_EQ(f.manufacturer, "Fake");
  EXPECT_EQ(f.imei, "350000000000001");
  EXPECT_EQ(test_.caption(), "Test Connection");
  EXPECT_TRUE(link_.polling_enabled());
  EXPECT_FALSE(console_.ctx().ui.busy());
}

TEST_F(SerialSetupTest, FailedTestLogsAndShowsTheError) {
  // The modem connects but reports this code when asked whether it is ready, so the failure comes
  // after the port was opened.
  modem_.connected_ready_code = 2014;
  test_.Start(Form("COM10"));
  ASSERT_TRUE(console_.loop().run_until([&] { return !test_.running(); }));
  ASSERT_TRUE(test_.outcome());
  EXPECT_FALSE(test_.outcome()->success);
  EXPECT_EQ(test_.outcome()->message, "Error (2014): SIM PIN required - Fake Phone 1");
  const auto lines = console_.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  // The log line carries the same text as the panel plus the place it came from, which the
  // operator is not shown.
  EXPECT_NE(lines[0].find("= Error (2014): SIM PIN required - Fake Phone 1(Test Connect Button)"), std::string::npos);
  // Nothing had started polling before, yet it is on after the failed test.
  EXPECT_TRUE(link_.polling_enabled());
}

// A port outside the list and an empty port are both refused at once. The second half shows the
// refusal while a poll has the modem.
TEST_F(SerialSetupTest, TestRefusesAPortThatIsNotListedAndABusyModem) {
  try {
    test_.Start(Form("COM7"));
    FAIL();
  } catch (const Refusal& e) {
    EXPECT_STREQ(e.what(), "Select a serial port");
  }
  EXPECT_THROW(test_.Start(Form("")), Refusal);

  // Holding the reads keeps the poll started below unfinished, so the modem is still busy when the
  // test is asked for.
  modem_.HoldReads();
  link_.set_serial({"COM10", 115200, 8, "N", "1"});
  link_.GetTxtTimerTimer();
  EXPECT_FALSE(link_.test_connection_enabled());
  EXPECT_THROW(test_.Start(Form("COM10")), Refusal);
  // Needed before the fixture is torn down, as its destructor waits for the held poll to finish.
  modem_.Release();
}

TEST(SecondsText, WritesMillisecondsAsDecimalSeconds) {
  // Whole seconds carry no decimal point, and fractions no trailing zeros: 2000 gives "2", 1250
  // gives "1.25".
  const std::pair<int, const char*> cases[] = {{1500, "1.5"}, {2000, "2"}, {30000, "30"}, {1250, "1.25"}, {0, "0"}};
  for (auto [ms, text] : cases) EXPECT_EQ(SecondsText(ms), text) << ms;
}

}  // namespace
}  // namespace zeb
