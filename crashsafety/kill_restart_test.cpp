// The console killed (SIGKILL) at random moments while guests' SMS arrive on
// the virtual modem, and started again each time on the same home: once it
// has caught up, every SMS is in Messages exactly once. The modem keeps what
// the console had not yet deleted and SQLite's write-ahead log keeps what was
// committed, so nothing is lost; what was stored but not yet deleted is read
// again after the restart and must not be stored twice.
//
// The program runs in real time (its first poll comes 5 s after the start),
// so the test waits on it with deadlines. ZEB_KILL_SEED=N repeats a run.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/db/testing/temp_folder.h"
#include "common/modem/virtual_modem.h"

extern char** environ;

namespace zeb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRounds = 6;
constexpr int kSmsPerBatch = 40;
constexpr const char* kTextPrefix = "kill test ";

int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no free port");
  }
  const int port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

// The console on one home, its output appended to one log file.
class ConsoleProcess {
 public:
  ConsoleProcess(const fs::path& home, const fs::path& log) : home_(home), log_(log) {}
  ~ConsoleProcess() { Kill(); }

  void Start() {
    const std::vector<std::string> args = {ZEB_CONSOLE_PROGRAM, "--home", home_.string(), "--listen",
                                           "127.0.0.1:" + std::to_string(FreePort()), "--demo"};
    const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  }

  void Kill() { End(SIGKILL); }

  // SIGTERM: the console closes as on "Exit"; SIGKILL after a while.
  void Stop() { End(SIGTERM); }

  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }

 private:
  void End(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    const auto deadline = Clock::now() + 20s;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
    pid_ = -1;
  }

  fs::path home_, log_;
  pid_t pid_ = -1;
};

// How often each of the test's texts is in Messages, read as another
// program would: read-only, beside the running console.
std::map<std::string, int> StoredTexts(const fs::path& database) {
  std::map<std::string, int> counts;
  if (!fs::exists(database)) return counts;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT Msg, COUNT(*) FROM Messages WHERE Msg LIKE '") + kTextPrefix +
                            "%' GROUP BY Msg COLLATE BINARY";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        counts[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = sqlite3_column_int(statement, 1);
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return counts;
}

int Total(const std::map<std::string, int>& counts) {
  int total = 0;
  for (const auto& [text, count] : counts) total += count;
  return total;
}

// Guests' phones: each SMS is written beside the modem's inbox and moved in
// whole, as a phone stores a message the moment it has all of it.
class Guests {
 public:
  Guests(const fs::path& modem, const fs::path& staging) : modem_(modem), staging_(staging) {
    modem_.prepare();
    staging_.prepare();
  }

  void Send(int count) {
    for (int i = 0; i < count; ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "%s%04d", kTextPrefix, sent_);
      const std::string number = "+4477009" + std::to_string(10000 + sent_ % 50);
      for (const SmsLocation& part : staging_.put_incoming_sms(number, text, "SM", std::chrono::system_clock::now())) {
        const std::string file = std::to_string(part.location - part.folder * 10000);
        fs::rename(staging_.root() / "sms" / std::to_string(part.folder) / file,
                   modem_.root() / "sms" / std::to_string(part.folder) / file);
      }
      ++sent_;
    }
  }

  int sent() const { return sent_; }
  int waiting() const { return modem_.stored_part_count("SM"); }

 private:
  VirtualModemFolder modem_, staging_;
  int sent_ = 0;
};

std::string Tail(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

TEST(KillRestartTest, EverySmsIsStoredOnceThroughKillsAndRestarts) {
  testing::TempFolder folder;
  const fs::path home = folder / "home";
  const fs::path database = home / "Data" / "zeb.db";
  const fs::path log = folder / "console.log";
  Guests guests(VirtualModemFolder::default_root(home), folder / "staging");
  ConsoleProcess console(home, log);

  const char* seed_text = std::getenv("ZEB_KILL_SEED");
  const unsigned seed = seed_text ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10)) : std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("ZEB_KILL_SEED=" + std::to_string(seed));

  int mid_poll_kills = 0;
  for (int round = 0; round < kRounds; ++round) {
    guests.Send(kSmsPerBatch);
    const int stored_before = Total(StoredTexts(database));
    console.Start();
    // Half the rounds end while a poll is storing what it read, the others
    // at any moment of the first seconds, with more SMS arriving meanwhile.
    if (round % 2 == 0) {
      const auto deadline = Clock::now() + 30s;
      while (Total(StoredTexts(database)) == stored_before && Clock::now() < deadline && console.Running()) {
        std::this_thread::sleep_for(2ms);
      }
      if (guests.waiting() > 0) ++mid_poll_kills;
    } else {
      const auto kill_at = Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution(0, 9000)(random));
      bool more_sent = false;
      while (Clock::now() < kill_at) {
        if (!more_sent && std::uniform_int_distribution(0, 200)(random) == 0) {
          guests.Send(kSmsPerBatch / 2);
          more_sent = true;
        }
        std::this_thread::sleep_for(5ms);
      }
    }
    ASSERT_TRUE(console.Running()) << "the console ended by itself:\n" << Tail(log);
    console.Kill();
  }

  // The last start runs until the modem is empty and every SMS is in.
  console.Start();
  const auto deadline = Clock::now() + 90s;
  std::map<std::string, int> stored;
  do {
    std::this_thread::sleep_for(100ms);
    stored = StoredTexts(database);
  } while ((guests.waiting() > 0 || static_cast<int>(stored.size()) < guests.sent()) && Clock::now() < deadline &&
           console.Running());
  console.Stop();

  EXPECT_GT(mid_poll_kills, 0) << "no kill came while a poll was storing";
  EXPECT_EQ(guests.waiting(), 0);
  for (int i = 0; i < guests.sent(); ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%04d", kTextPrefix, i);
    EXPECT_EQ(stored[text], 1) << text;
  }
  std::printf("[ kill test ] seed %u: %d SMS, %d kills (%d while a poll stored), each stored once: %s\n", seed,
              guests.sent(), kRounds, mid_poll_kills, ::testing::Test::HasFailure() ? "no" : "yes");
  if (::testing::Test::HasFailure()) std::printf("%s\n", Tail(log).c_str());
}

}  // namespace
}  // namespace zeb
