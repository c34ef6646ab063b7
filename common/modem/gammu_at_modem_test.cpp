// The gammu modem on gammu's AT driver, talking to a scripted modem on a
// pseudo terminal as it talks to a serial one.
#include <gtest/gtest.h>

#include <chrono>

#include "common/modem/gammu_modem.h"
#include "common/modem/modem_error_codes.h"
#include "common/modem/testing/scripted_at_modem.h"

namespace zeb {
namespace {

using namespace std::chrono;

const WallTime kArrival = sys_days(2024y / March / 9) + 21h + 15min + 7s;

// One message as read back, compared by all four fields. The printed form leaves out the time, so
// two values that differ only there look alike in a failure.
struct Received {
  std::string memory, phone, text;
  WallTime time;
  friend bool operator==(const Received&, const Received&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Received& r) {
    return out << r.memory << " " << r.phone << " " << r.text;
  }
};

// The scripted modem is new for each test and, as a fixture member, outlives the modems created in
// the test body.
class GammuAtModemTest : public ::testing::Test {
 protected:
  std::unique_ptr<Modem> connected_modem() {
    auto modem = make_gammu_modem(GammuModemOptions{.clock = [] { return kArrival + 1min; }});
    modem->set_serial_settings({at_.device(), 115200, 8, "N", "1"});
    // ASSERT_ macros need a void function, so these checks are EXPECT_ ones, and a modem that
    // failed to connect is still returned.
    EXPECT_EQ(modem->check_ready(0, kModemAppName), 0) << modem->error_description();
    EXPECT_TRUE(modem->connect()) << modem->error_description();
    return modem;
  }

  // Reads both memories the way the poller does, deleting what was read.
  std::vector<Received> read_and_delete(Modem& modem) {
    std::vector<Received> out;
    // SM is read before ME, so the result lists its messages first.
    for (const char* memory : {"SM", "ME"}) {
      modem.set_message_memory(memory);
      EXPECT_TRUE(modem.open_inbox(2)) << modem.error_description();
      EXPECT_TRUE(modem.read_inbox()) << modem.error_description();
      // Inbox items are numbered from 1, not 0.
      for (int i = 1; i <= modem.inbox_count(); ++i) {
        const InboxItem& item = modem.inbox_item(i);
        out.push_back({memory, item.phone, item.text, item.time});
      }
      // Everything is copied out before the first deletion. The count is asked for again on each
      // turn, so this loop relies on delete_item() leaving the count and the numbering of the read
      // inbox as they were.
      for (int i = 1; i <= modem.inbox_count(); ++i) EXPECT_TRUE(modem.delete_item(i)) << modem.error_description();
    }
    return out;
  }

  testing::ScriptedAtModem at_;
};

TEST_F(GammuAtModemTest, ReadsAndDeletesTheSimAndTheDeviceStore) {
  at_.PutIncomingSms("SM", "+441111", "on the sim", kArrival);
  at_.PutIncomingSms("ME", "+442222", "in the phone", kArrival + 1s);
  // A single SMS holds 160 letters of the GSM alphabet, so 300 need two parts, which must come
  // back as one item.
  at_.PutIncomingSms("ME", "+443333", std::string(300, 'x'), kArrival + 2s);
  {
    // The scope ends this modem before the next one opens the same device, which only one
    // connection may hold at a time.
    auto modem = connected_modem();
    EXPECT_EQ(modem->manufacturer(), "Scripted");
    EXPECT_EQ(read_and_delete(*modem), (std::vector<Received>{{"SM", "+441111", "on the sim", kArrival},
                                                               {"ME", "+442222", "in the phone", kArrival + 1s},
                                                               {"ME", "+443333", std::string(300, 'x'), kArrival + 2s}}));
  }
  EXPECT_EQ(at_.StoredCount("SM"), 0);
  // The long text took more than one part, and all of them must be gone from the store, not just
  // the first.
  EXPECT_EQ(at_.StoredCount("ME"), 0);
  auto again = connected_modem();
  EXPECT_TRUE(read_and_delete(*again).empty());
}

TEST_F(GammuAtModemTest, TextsArriveWholeEachWhenItsLastPartIsRead) {
  // The length is given because a plain char pointer would end at the NUL: 6 bytes, the NUL, 6
  // more bytes and 3 for U+2615 in UTF-8 make 16.
  const std::string nul_inside("before\0after \u2615", 16);
  // U+2615 is outside the GSM alphabet, which forces UCS-2 with 70 characters to an SMS. These 102
  // characters therefore need two parts, and the NUL has to survive the joining.
  const std::string long_nul = std::string(100, 'y') + std::string("\0", 1) + "\u2615";
  at_.PutIncomingSms("SM", "+441111", nul_inside, kArrival);
  at_.PutIncomingSms("SM", "+442222", long_nul, kArrival);
  // U+1F600 lies beyond the basic plane and takes a surrogate pair, two UTF-16 units for one
  // character.
  at_.PutIncomingSms("SM", "+443333", "Zürich ☺ \U0001F600", kArrival);
  // Two long messages whose parts lie mixed, one part stored twice.
  const std::string long_a(200, 'a'), long_b = std::string(80, 'b') + " \u2615";
  std::vector<std::string> a = testing::ScriptedAtModem::DeliverPdus("+444444", long_a, kArrival);
  std::vector<std::string> b = testing::ScriptedAtModem::DeliverPdus("+445555", long_b, kArrival);
  // 200 letters exceed the 160 of a single SMS, and 82 characters in UCS-2 exceed its 70. The
  // counts are asserted because the next lines index both parts.
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  // The fourth PDU completes long_b and the fifth long_a, so +445555 is expected first although a
  // part of +444444 was stored before it. The second a[1] must not pass for the missing a[0].
  for (const std::string& pdu : {a[1], b[0], a[1], b[1], a[0]}) at_.PutPdu("ME", pdu);

  auto modem = connected_modem();
  EXPECT_EQ(read_and_delete(*modem), (std::vector<Received>{{"SM", "+441111", nul_inside, kArrival},
                                                             {"SM", "+442222", long_nul, kArrival},
                                                             {"SM", "+443333", "Zürich ☺ \U0001F600", kArrival},
                                                             {"ME", "+445555", long_b, kArrival},
                                                             {"ME", "+444444", long_a, kArrival}}));
  // Five PDUs went in for two messages; the repeated part has to be deleted as well.
  EXPECT_EQ(at_.StoredCount("ME"), 0);
}

TEST_F(GammuAtModemTest, SendsShortAndLongTexts) {
  auto modem = connected_modem();
  // The last character forces UCS-2 for the whole text, so its 209 characters take four parts, yet
  // they must count as one sent message.
  const std::string long_text = std::string(200, 'z') + " Zürich ☺";
  ASSERT_TRUE(modem->send_text("+447700900123", "Hello screen", 0)) << modem->error_description();
  ASSERT_TRUE(modem->send_text("+447700900456", long_text, 0)) << modem->error_description();
  // Sending must leave the modem ready for further work.
  EXPECT_EQ(modem->check_ready(0, kModemAppName), 0);
  EXPECT_EQ(at_.SentMessages(), (std::vector<testing::ScriptedAtModem::Sent>{{"+447700900123", "Hello screen"},
                                                                              {"+447700900456", long_text}}));
}

TEST_F(GammuAtModemTest, ASecondConnectionToThePortIsRefusedAsInUseUntilTheFirstCloses) {
  auto first = connected_modem();
  // Made by hand because connected_modem() expects connect() to succeed.
  auto second = make_gammu_modem(GammuModemOptions{});
  second->set_serial_settings(SerialSettings{at_.device(), 115200, 8, "N", "1"});
  EXPECT_FALSE(second->connect());
  EXPECT_EQ(second->error_code(), kModemPortInUse) << second->error_description();
  first->disconnect();
  // The same object tries again, so a refused connect() must not spoil a later one.
  EXPECT_TRUE(second->connect()) << second->error_description();
}

}  // namespace
}  // namespace zeb
