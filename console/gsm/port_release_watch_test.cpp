// Letting a tool have the port: the console closes its held connection
// while a request stands and takes the port back when the request goes,
// lapses or its program has ended.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "console/gsm/gsm_link.h"
#include "console/gsm/port_release_watch.h"
#include "console/gsm/testing/fake_modem.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPort = "/dev/ttyUSB0";

class PortReleaseWatchTest : public ::testing::Test {
 protected:
  PortReleaseWatchTest()
      : requests_(PortReleaseRequests::default_root(console_.home().root())),
        link_(console_.ctx(), modem_.factory(), {}),
        watch_(console_.ctx(), link_, requests_) {
    link_.set_serial({kPort, 115200, 8, "N", "1"});
    modem_.loop = &console_.loop();
    watch_.Start();
  }
  ~PortReleaseWatchTest() override { WaitIdle(); }

  VirtualEventLoop& loop() { return console_.loop(); }
  bool WaitIdle() { return loop().run_until([&] { return !link_.modem_busy(); }); }
  // The first poll connects and the connection is held.
  void Connect() {
    link_.StartPolling();
    loop().advance(GsmLink::kFirstPollInterval);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(link_.connection_held());
  }
  void Tick() {
    loop().advance(PortReleaseWatch::kCheckInterval);
    ASSERT_TRUE(WaitIdle());
  }

  testing::TestConsole console_;
  testing::FakeModemScript modem_;
  PortReleaseRequests requests_;
  GsmLink link_;
  PortReleaseWatch watch_;
};

TEST_F(PortReleaseWatchTest, ARequestClosesThePortAndItsWithdrawalHasTheInboxReadAtOnce) {
  Connect();
  requests_.Ask(kPort);
  Tick();
  EXPECT_TRUE(link_.port_released());
  EXPECT_FALSE(link_.connection_held());

  // Neither polls nor sends touch the port meanwhile; the tool renews its
  // request as it works.
  const int polls = link_.poll_count();
  link_.QueueSMS("+441111", "waits for the port");
  for (int i = 0; i < 6; ++i) {
    requests_.Ask(kPort);
    loop().advance(3s);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(link_.port_released());
  }
  EXPECT_EQ(link_.poll_count(), polls);
  EXPECT_TRUE(modem_.sent().empty());

  requests_.Withdraw(kPort);
  Tick();
  EXPECT_FALSE(link_.port_released());
  loop().advance(GsmLink::kSendInterval);
  ASSERT_TRUE(loop().run_until([&] { return link_.queue_count() == 0 && !link_.modem_busy(); }));
  ASSERT_EQ(modem_.sent().size(), 1u);
  EXPECT_TRUE(link_.connection_held());
}

TEST_F(PortReleaseWatchTest, ARequestNotRenewedLapsesAndThePortIsTakenBack) {
  Connect();
  const int polls = link_.poll_count();
  requests_.Ask(kPort);
  Tick();
  ASSERT_TRUE(link_.port_released());
  loop().advance(PortReleaseRequests::kLease - 2 * PortReleaseWatch::kCheckInterval);
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(link_.port_released());
  Tick();
  Tick();
  EXPECT_FALSE(link_.port_released());
  // Taken back with a read at once.
  EXPECT_EQ(link_.poll_count(), polls + 1);
  EXPECT_TRUE(link_.connection_held());
}

TEST_F(PortReleaseWatchTest, ARequestOfAProgramThatHasEndedIsRemovedAndIgnored) {
  Connect();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  requests_.Ask(kPort);
  // The file names this process; make it name the ended one.
  const auto file = *std::filesystem::directory_iterator(PortReleaseRequests::default_root(console_.home().root()));
  std::ofstream(file.path(), std::ios::trunc) << child << "\n";

  Tick();
  EXPECT_FALSE(link_.port_released());
  EXPECT_TRUE(link_.connection_held());
  EXPECT_FALSE(std::filesystem::exists(file.path()));
}

}  // namespace
}  // namespace zeb
