// The gammu modem against gammu's real dummy phone in a scratch folder.
#include "common/modem/gammu_modem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/modem/modem_error_codes.h"
#include "common/modem/virtual_modem.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Drives a modem from gammu_modem_factory over the virtual port, with a new scratch folder for
// every GammuModemTest case. The modem and the VirtualModemFolder returned by phone() meet in that
// folder: tests plant incoming messages or look up sent ones there, while the modem reads, deletes
// and sends. Time comes from now_, which the factory's clock reads. Reading needs a fixed order:
// connect, choose the memory, open_inbox, read_inbox, then items by position from 1. The last test
// stands apart and tries a port file without permissions in a child process.
const WallTime kArrival = sys_days(2024y / March / 9) + 21h + 15min + 7s;

struct Received {
  std::string memory, phone, text;
  WallTime time;
  // Lets EXPECT_EQ compare whole vectors, so a wrong order, a wrong time or an extra message fails
  // as surely as a wrong text.
  friend bool operator==(const Received&, const Received&) = default;
};

class GammuModemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter outlives the fixture objects, so tests in one process get folders ending in -0,
    // -1 and so on; the process id keeps parallel runs apart.
    static int run = 0;
    home_ = fs::temp_directory_path() / ("zeb-modem-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
    fs::remove_all(home_);
    fs::create_directories(home_);
    // The lambda reads now_ at each call, so a test can move the clock after connecting. It
    // captures this, so modems must not outlive the fixture; here they are locals of the test
    // bodies.
    factory_ = gammu_modem_factory(home_, [this] { return now_; });
  }
  void TearDown() override { fs::remove_all(home_); }

  VirtualModemFolder phone() { return VirtualModemFolder(VirtualModemFolder::default_root(home_)); }

  // Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
  // function that returns one. A failed connect is therefore recorded, but the test goes on with
  // an unconnected modem.
  std::unique_ptr<Modem> connected_modem() {
    auto modem = factory_();
    modem->set_serial_settings({std::string(kVirtualPort), 115200, 8, "N", "1"});
    EXPECT_EQ(modem->check_ready(0, kModemAppName), 0) << modem->error_description();
    EXPECT_TRUE(modem->connect()) << modem->error_description();
    return modem;
  }

  // Reads one memory the way the poller does; false when the store fails.
  bool read(Modem& modem, const std::string& memory, std::vector<Received>& out) {
    // Must come before open_inbox, which is where the selected memory takes effect.
    modem.set_message_memory(memory);
    if (!modem.open_inbox(2) || !modem.read_inbox()) return false;
    for (int i = 1; i <= modem.inbox_count(); ++i) {
      const InboxItem& item = modem.inbox_item(i);
      out.push_back({memory, item.phone, item.text, item.time});
    }
    return true;
  }

  // Appends SIM messages before device messages, so expected lists need that order. The modem is
  // left on "ME", and its inbox positions then refer to that memory alone.
  std::vector<Received> read_all(Modem& modem) {
    std::vector<Received> out;
    EXPECT_TRUE(read(modem, "SM", out)) << modem.error_description();
    EXPECT_TRUE(read(modem, "ME", out)) << modem.error_description();
    return out;
  }

  fs::path home_;
  // One minute after arrival is still inside the time an incomplete multi-part SMS is held back;
  // tests that need it released move the clock on.
  WallTime now_ = kArrival + 1min;
  ModemFactory factory_;
};

TEST_F(GammuModemTest, ReadsSimThenDeviceAndDeletesExactlyWhatWasRead) {
  phone().put_incoming_sms("+441111", "first on sim", "SM", kArrival);
  phone().put_incoming_sms("+442222", "second on sim", "SM", kArrival + 1s);
  phone().put_incoming_sms("+443333", "on the device", "ME", kArrival + 2s);
  auto modem = connected_modem();

  std::vector<Received> got;
  for (const char* memory : {"SM", "ME"}) {
    modem->set_message_memory(memory);
    ASSERT_TRUE(modem->open_inbox(2));
    ASSERT_TRUE(modem->read_inbox());
    for (int i = 1; i <= modem->inbox_count(); ++i) {
      const InboxItem& item = modem->inbox_item(i);
      got.push_back({memory, item.phone, item.text, item.time});
    }
    // A guest's SMS arriving between the read and the delete stays.
    if (std::string(memory) == "SM") phone().put_incoming_sms("+444444", "arrived meanwhile", "SM", kArrival + 3s);
    // Positions stay fixed while items are deleted, so counting upwards is right: after item 1 is
    // gone, position 2 still means the second message read.
    for (int i = 1; i <= modem->inbox_count(); ++i) ASSERT_TRUE(modem->delete_item(i));
  }

  EXPECT_EQ(got, (std::vector<Received>{{"SM", "+441111", "first on sim", kArrival},
                                        {"SM", "+442222", "second on sim", kArrival + 1s},
                                        {"ME", "+443333", "on the device", kArrival + 2s}}));
  EXPECT_EQ(read_all(*modem), (std::vector<Received>{{"SM", "+444444", "arrived meanwhile", kArrival + 3s}}));
}

TEST_F(GammuModemTest, TextsArriveIntact) {
  // A concatenated GSM part holds 153 characters, so 400 split into 153 + 153 + 94, three parts.
  const std::string gsm_long(400, 'x');
  std::string unicode_long;
  // The phrase is 9 UTF-16 units, 180 after 20 rounds. The smiley forces Unicode, with 67 units to
  // a concatenated part: 67 + 67 + 46, again three parts.
  for (int i = 0; i < 20; ++i) unicode_long += "Zürich ☺ ";
  struct Case {
    const char* what;
    std::string text;
    int stored_parts;
  };
  const std::vector<Case> cases = {
      {"plain", "Hello screen", 1},
      {"unicode", "Zürich ☺", 1},
      {"several lines", "line one\nline two\r\nline three", 1},
      {"three-part GSM text", gsm_long, 3},
      {"three-part unicode text", unicode_long, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SmsLocation> stored = phone().put_incoming_sms("+447700900123", c.text, "SM", kArrival);
    EXPECT_EQ(static_cast<int>(stored.size()), c.stored_parts);
    auto modem = connected_modem();
    EXPECT_EQ(read_all(*modem), (std::vector<Received>{{"SM", "+447700900123", c.text, kArrival}}));
    ASSERT_EQ(modem->inbox_count(), 0);  // the device memory was read last
    // The inbox now lists "ME", so delete_item could not reach the SIM message; the locations from
    // planting it can. The next case shares this folder and would read any leftover as an extra
    // message.
    ASSERT_TRUE(modem->delete_locations(stored));
    EXPECT_EQ(phone().stored_part_count("SM"), 0);
  }
}

TEST_F(GammuModemTest, MultiPartItemKnowsAllItsParts) {
  std::vector<SmsLocation> stored = phone().put_incoming_sms("+447700900123", std::string(400, 'y'), "ME", kArrival);
  auto modem = connected_modem();
  modem->set_message_memory("ME");
  ASSERT_TRUE(modem->open_inbox(2) && modem->read_inbox());
  ASSERT_EQ(modem->inbox_count(), 1);
  // Compares folder, number and order of all three parts, which is what lets the single
  // delete_item below empty the memory.
  EXPECT_EQ(modem->inbox_item(1).locations, stored);
  ASSERT_TRUE(modem->delete_item(1));
  EXPECT_EQ(phone().stored_part_count("ME"), 0);
}

TEST_F(GammuModemTest, IncompleteMultiPartWaitsForItsPartsButNotForever) {
  // Each letter fills exactly one part (153, 153 and 50 characters), so losing the middle part
  // removes all the b's and nothing else.
  const std::string text = std::string(153, 'a') + std::string(153, 'b') + std::string(50, 'c');
  std::vector<SmsLocation> stored = phone().put_incoming_sms("+447700900123", text, "SM", kArrival);
  ASSERT_EQ(stored.size(), 3u);
  auto modem = connected_modem();
  ASSERT_TRUE(modem->delete_locations({stored[1]}));  // the middle part has not arrived

  // Two minutes after arrival the message is held back, and at eleven it is handed out with its
  // gap. The limit lies somewhere between; this test does not pin it closer.
  now_ = kArrival + 2min;
  EXPECT_TRUE(read_all(*modem).empty());
  now_ = kArrival + 11min;
  // The gap is marked where the missing part belongs.
  EXPECT_EQ(read_all(*modem), (std::vector<Received>{{"SM", "+447700900123",
                                                      std::string(153, 'a') + std::string(kMissingPartMark) +
                                                          std::string(50, 'c'),
                                                      kArrival}}));
}

TEST_F(GammuModemTest, DeleteAllEmptiesOnlyTheSelectedMemory) {
  phone().put_incoming_sms("+441111", "sim", "SM", kArrival);
  phone().put_incoming_sms("+442222", "device", "ME", kArrival);
  auto modem = connected_modem();
  // delete_all goes by the selected memory alone; no open_inbox or read_inbox has to come first.
  modem->set_message_memory("SM");
  ASSERT_TRUE(modem->delete_all());
  EXPECT_EQ(phone().stored_part_count("SM"), 0);
  EXPECT_EQ(phone().stored_part_count("ME"), 1);
}

TEST_F(GammuModemTest, SentSmsAreListedByTheVirtualPhone) {
  // The one smiley turns all 202 units into Unicode, which takes four parts at 67 each, yet the
  // phone must list a single message.
  const std::string long_text = std::string(200, 'z') + " ☺";
  auto modem = connected_modem();
  ASSERT_TRUE(modem->send_text("+447700900123", "Hello Zürich ☺", 0)) << modem->error_description();
  EXPECT_EQ(modem->check_ready(0, kModemAppName), 0);
  // The first message must keep the time of its own send, kArrival + 1min, although the clock has
  // moved on.
  now_ += 5s;
  ASSERT_TRUE(modem->send_text("+447700900456", long_text, 0)) << modem->error_description();

  auto sent = phone().sent_messages();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].number, "+447700900123");
  EXPECT_EQ(sent[0].text, "Hello Zürich ☺");
  EXPECT_EQ(sent[0].time, kArrival + 1min);
  EXPECT_EQ(sent[1].number, "+447700900456");
  EXPECT_EQ(sent[1].text, long_text);
}

TEST_F(GammuModemTest, EmptyAndOverlongTexts) {
  auto modem = connected_modem();
  EXPECT_TRUE(modem->send_text("+441234", "", 0)) << modem->error_description();
  // 9600 characters would take 63 parts of 153. encode_text reports ERR_MOREMEMORY beyond
  // GSM_MAX_MULTI_SMS, since gammu itself would cut the text silently. Nothing of it may reach the
  // phone, so only the empty message is listed below.
  EXPECT_FALSE(modem->send_text("+441234", std::string(160 * 60, 'x'), 0));
  EXPECT_EQ(modem->check_ready(0, kModemAppName), kModemTextTooLong);
  auto sent = phone().sent_messages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].text, "");
}

TEST_F(GammuModemTest, SendConnectsByItself) {
  auto modem = factory_();
  modem->set_port(std::string(kVirtualPort));
  ASSERT_TRUE(modem->send_text("+441234", "test", 0));
  EXPECT_TRUE(modem->is_connected());
  EXPECT_EQ(phone().sent_messages().size(), 1u);
}

TEST_F(GammuModemTest, RefusedSendIsReportedByTheNextCheckReady) {
  auto modem = connected_modem();
  EXPECT_FALSE(modem->send_text("not a number", "hello", 0));
  // A failed send is kept until the next check_ready, which hands it out once; the check after
  // that returns 0 again.
  EXPECT_EQ(modem->check_ready(0, kModemAppName), kModemInvalidNumber);
  EXPECT_NE(modem->error_description(), "");
  EXPECT_EQ(modem->check_ready(0, kModemAppName), 0) << "reported once";
  // Only flags 0 (normal) and 1 (flash) exist, so 7 is refused although the number is valid.
  EXPECT_FALSE(modem->send_text("+441234", "hello", 7));
  EXPECT_EQ(modem->check_ready(0, kModemAppName), kModemInvalidSetting);
  EXPECT_TRUE(phone().sent_messages().empty());
}

TEST_F(GammuModemTest, DeviceInformationOfTheDummyPhone) {
  auto modem = connected_modem();
  EXPECT_EQ(modem->manufacturer(), "Gammu");
  EXPECT_EQ(modem->model(), "Dummy");
  EXPECT_EQ(modem->imei(), "999999999999999");
  EXPECT_EQ(modem->smsc(), "123456");
  EXPECT_EQ(modem->signal_strength(), 42);
  modem->disconnect();
  EXPECT_FALSE(modem->is_connected());
  // A negative strength means unknown, so after disconnecting the earlier 42 must not be returned.
  EXPECT_EQ(modem->signal_strength(), -1);
}

TEST_F(GammuModemTest, PortThatDoesNotExistFailsWithCodeAndText) {
  auto modem = factory_();
  modem->set_serial_settings({(home_ / "ttyUSB-none").string(), 115200, 8, "N", "1"});
  const int expected = 3004;  // gammu: ERR_DEVICENOTEXIST
  EXPECT_EQ(modem->check_ready(-1, kModemAppName), expected);
  EXPECT_NE(modem->error_description().find("doesn't exist"), std::string::npos) << modem->error_description();
  EXPECT_FALSE(modem->connect());
  EXPECT_EQ(modem->error_code(), expected);
  // Unlike the first check, which looked for the port itself, this one passes on the error that
  // connect left behind.
  EXPECT_EQ(modem->check_ready(0, kModemAppName), expected) << "the failed connect is reported";
  EXPECT_FALSE(modem->is_connected());
  modem->disconnect();
}

TEST_F(GammuModemTest, SettingsTheModemCannotUse) {
  auto modem = factory_();
  EXPECT_EQ(modem->check_ready(0, kModemAppName), kModemInvalidSetting) << "no port";
  modem->set_port(std::string(kVirtualPort));
  EXPECT_FALSE(modem->open_inbox(2));
  EXPECT_EQ(modem->error_code(), kModemNotConnected);
  ASSERT_TRUE(modem->connect());
  // The setter returns nothing, so a bad memory name only shows when open_inbox fails.
  modem->set_message_memory("XX");
  EXPECT_FALSE(modem->open_inbox(2));
  EXPECT_EQ(modem->error_code(), kModemInvalidSetting);
  modem->set_message_memory("SM");
  EXPECT_FALSE(modem->open_inbox(1));
  ASSERT_TRUE(modem->open_inbox(2) && modem->read_inbox());
  // The store is empty, so the read succeeds with a count of 0 and even position 1 is out of
  // range; 0 never is a position.
  EXPECT_THROW(modem->inbox_item(1), std::out_of_range);
  EXPECT_THROW(modem->delete_item(0), std::out_of_range);
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// A port the user has no rights to, as an unprivileged user (the tests may
// run as root, who may open anything): the text names the "dialout" group.
TEST(GammuModemRightsTest, APortWithoutRightsSaysHowToGetThem) {
  const fs::path folder = fs::temp_directory_path() / ("zeb-modem-rights-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path port = folder / "ttyUSB0";
  { std::ofstream(port) << ""; }
  fs::permissions(port, fs::perms::none);
  // The folder must be open to everyone, or the unprivileged user could not reach the port file
  // and the check would meet a different error.
  fs::permissions(folder, fs::perms::all);
  // The statement runs in a child process, so giving up root there leaves this process able to
  // remove the folder. The empty pattern matches any output, so the exit code alone decides: 0
  // needs code 3006 and a text with both the port's path and the group, 3 means setuid failed. The
  // line printed to stderr shows up in gtest's failure message.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(3);
        auto modem = gammu_modem_factory(folder)();
        modem->set_serial_settings({port.string(), 115200, 8, "N", "1"});
        const int code = modem->check_ready(-1, kModemAppName);
        const std::string text = modem->error_description();
        std::fprintf(stderr, "%d %s\n", code, text.c_str());
        std::_Exit(code == 3006 && text.find(port.string()) != std::string::npos &&
                           text.find("\"dialout\" group") != std::string::npos
                       ? 0
                       : 1);
      },
      ::testing::ExitedWithCode(0), "");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace zeb
