// ZebBulkSender killed (SIGKILL) halfway through a send on the virtual
// modem, and started again on the same home: its page offers the rest of
// the run, and Resume texts every guest not yet reached, so each guest has
// the text once (twice only for the one guest whose send the kill may have
// cut off, and then the send log says so).
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "bulksender/engine/send_journal.h"
#include "bulksender/engine/send_log.h"
#include "bulksender/testing/test_home.h"
#include "console/server/testing/test_http_client.h"

extern char** environ;

namespace zeb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::uint16_t FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ::close(s);
  return ntohs(address.sin_port);
}

// The program serving its page on a port of its own.
class BulkSenderProcess {
 public:
  explicit BulkSenderProcess(const fs::path& home) : port_(FreePort()) {
    const std::string listen = "127.0.0.1:" + std::to_string(port_);
    const std::vector<std::string> args = {ZEB_BULKSENDER_BINARY, "--home", home.string(), "--listen", listen};
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, args[0].c_str(), nullptr, nullptr, argv.data(), environ), 0);
  }
  ~BulkSenderProcess() { End(SIGTERM); }

  // The page's state once the program answers.
  nlohmann::json State() {
    const auto deadline = Clock::now() + 20s;
    for (;;) {
      try {
        return client().get("/api/bulk/state").json();
      } catch (const std::exception&) {
        if (Clock::now() > deadline) throw;
        std::this_thread::sleep_for(20ms);
      }
    }
  }
  testing::TestHttpClient& client() { return client_; }
  void End(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  std::uint16_t port_;
  pid_t pid_ = -1;
  testing::TestHttpClient client_{port_};
};

// Files in the virtual modem's record of sent SMS: one per SMS sent.
int SentCount(const fs::path& home) {
  const fs::path sent = VirtualModemFolder::default_root(home) / "sent";
  if (!fs::exists(sent)) return 0;
  return static_cast<int>(std::distance(fs::directory_iterator(sent), fs::directory_iterator()));
}

TEST(BulkSenderKillTest, ARunKilledHalfwayIsOfferedAgainAndResumeTextsOnlyTheGuestsNotReached) {
  testing::BulkTestHome home;
  home.UseVirtualModem();
  home.AddSession("Friday");
  constexpr int kGuests = 1500;
  const std::vector<std::string> guests = home.AddGuests(kGuests);
  const std::string text = "Last orders at midnight";

  int sent_before_kill = 0;
  {
    BulkSenderProcess first(home.root());
    first.State();
    ASSERT_EQ(first.client().post("/api/bulk/session", {{"session", "Friday"}}).status, 200);
    ASSERT_EQ(first.client().post("/api/bulk/send", {{"text", text}}).status, 200);
    const auto deadline = Clock::now() + 60s;
    while (SentCount(home.root()) < 30 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    first.End(SIGKILL);
    sent_before_kill = SentCount(home.root());
  }
  ASSERT_GE(sent_before_kill, 30);
  ASSERT_LT(sent_before_kill, kGuests) << "the run ended before the kill: nothing to resume";

  BulkSenderProcess second(home.root());
  const nlohmann::json view = second.State()["view"];
  ASSERT_TRUE(view["resume_available"].get<bool>());
  const int left = view["resume_remaining"].get<int>();
  // The guest whose send the kill cut off is left, whether or not it had it.
  EXPECT_TRUE(left == kGuests - sent_before_kill || left == kGuests - sent_before_kill + 1) << left;
  EXPECT_NE(view["resume_note"].get<std::string>().find(std::to_string(left) + " of " + std::to_string(kGuests)),
            std::string::npos)
      << view["resume_note"];

  ASSERT_EQ(second.client().post("/api/bulk/resume", nlohmann::json::object()).status, 200);
  const auto deadline = Clock::now() + 120s;
  nlohmann::json after;
  do {
    std::this_thread::sleep_for(20ms);
    after = second.State()["view"];
  } while ((after["sending"].get<bool>() || after["resume_available"].get<bool>()) && Clock::now() < deadline);
  EXPECT_FALSE(after["resume_available"].get<bool>());
  EXPECT_EQ(after["counts"], std::to_string(kGuests) + "/" + std::to_string(kGuests) + " Sent     0/" +
                                 std::to_string(kGuests) + " Failed");

  std::map<std::string, int> times;
  for (const std::string& number : home.SentNumbers()) ++times[number];
  const SendLogs logs(SendLogs::FolderIn(home.root()), {});
  const std::optional<SendLogRecord> log = logs.Read(logs.List().front());
  ASSERT_TRUE(log);
  EXPECT_EQ(log->sent, kGuests);
  for (const std::string& guest : guests) {
    const std::string& number = guest;
    const int got = times[number];
    const bool named = std::find(log->failures.begin(), log->failures.end(),
                                 number + " - " + std::string(kSentAgainNote)) != log->failures.end();
    EXPECT_TRUE(got == 1 || (got == 2 && named)) << number << " had the text " << got << " times";
  }
  EXPECT_EQ(times.size(), static_cast<std::size_t>(kGuests));
}

}  // namespace
}  // namespace zeb
