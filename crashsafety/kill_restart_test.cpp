// The console killed (SIGKILL) at random moments while a night of guests'
// SMS arrives, on the virtual modem and on gammu's AT driver against the
// scripted modem on a pty, and started again each time on the same home.
// Once it has caught up, the home holds exactly the effects of handling
// every SMS once: each message row, the votes per letter, the group's
// members, the screen names, the opt-outs, the keyword's reply counter, the
// chat (who is in it, the blocks, each chat log row and announcement once),
// and every reply, chat welcome and relay sent once (twice only where the error log names the one
// window a GSM modem leaves: a stop between the modem taking an SMS and the
// console marking it sent).
//
// The program runs in real time (its first poll comes 5 s after the start),
// so the test waits on it with deadlines. ZEB_KILL_SEED=N repeats a run;
// ZEB_KILL_WITHOUT=identity or =queue switches one safeguard off in the
// console, and the test then expects to see SMS acted on twice or replies
// lost.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/db/database.h"
#include "common/db/testing/temp_folder.h"
#include "common/encoder/stored_text.h"
#include "common/ini/ini_file.h"
#include "common/modem/testing/scripted_at_modem.h"
#include "common/modem/virtual_modem.h"
#include "common/settings/setting_keys.h"
#include "crashsafety/console_process.h"
#include "crashsafety/guest_night.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::GuestNight;
using testing::GuestSms;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRounds = 6;
constexpr std::string_view kSentAgain =
    "SMS sent again: the console stopped during its send, so it may reach the guest twice - ";

// Rows of a query, read as another program would: read-only, beside the
// running console. Empty when the file is not there yet.
std::vector<std::vector<std::string>> ReadRows(const fs::path& database, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  if (!fs::exists(database)) return rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
          const auto* text = sqlite3_column_text(statement, i);
          row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(std::move(row));
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return rows;
}

int ReadCount(const fs::path& database, const std::string& sql) {
  const auto rows = ReadRows(database, sql);
  return rows.empty() || rows[0].empty() ? 0 : std::atoi(rows[0][0].c_str());
}

// The guests' side of a modem: SMS in, what the console sent out.
class GuestModem {
 public:
  virtual ~GuestModem() = default;
  // The port the console's settings name.
  virtual std::string Port() const = 0;
  virtual void Deliver(const GuestSms& sms) = 0;
  // Messages stored on the modem, not yet deleted by the console.
  virtual int Waiting() const = 0;
  virtual std::multiset<std::pair<std::string, std::string>> Sent() const = 0;
};

// Each SMS is written beside the virtual modem's inbox and moved in whole,
// as a phone stores a message the moment it has all of it.
class VirtualGuestModem final : public GuestModem {
 public:
  VirtualGuestModem(const fs::path& home, const fs::path& staging)
      : modem_(VirtualModemFolder::default_root(home)), staging_(staging) {
    modem_.prepare();
    staging_.prepare();
  }
  std::string Port() const override { return "virtual"; }
  void Deliver(const GuestSms& sms) override {
    for (const SmsLocation& part : staging_.put_incoming_sms(sms.number, sms.text, "SM", std::chrono::system_clock::now())) {
      const std::string file = std::to_string(part.location - part.folder * 10000);
      fs::rename(staging_.root() / "sms" / std::to_string(part.folder) / file,
                 modem_.root() / "sms" / std::to_string(part.folder) / file);
    }
  }
  int Waiting() const override { return modem_.stored_part_count("SM"); }
  std::multiset<std::pair<std::string, std::string>> Sent() const override {
    std::multiset<std::pair<std::string, std::string>> sent;
    for (const auto& sms : modem_.sent_messages()) sent.insert({sms.number, sms.text});
    return sent;
  }

 private:
  VirtualModemFolder modem_, staging_;
};

class AtGuestModem final : public GuestModem {
 public:
  std::string Port() const override { return modem_.device(); }
  void Deliver(const GuestSms& sms) override {
    modem_.ReceiveSms("SM", sms.number, sms.text, std::chrono::system_clock::now());
  }
  int Waiting() const override { return modem_.StoredCount("SM") + modem_.StoredCount("ME"); }
  std::multiset<std::pair<std::string, std::string>> Sent() const override {
    std::multiset<std::pair<std::string, std::string>> sent;
    for (const auto& sms : modem_.SentMessages()) sent.insert({sms.number, sms.text});
    return sent;
  }

 private:
  testing::ScriptedAtModem modem_;
};

enum class ModemKind { kVirtual, kAt };

struct KillRun {
  ModemKind modem;
  unsigned seed;
};

// gammu's AT driver takes a second or more per SMS it sends, so a night on
// it has fewer keyword guests (and more plain messages instead) and a
// smaller chat.
int KeywordGuests(ModemKind modem) { return modem == ModemKind::kVirtual ? 40 : 10; }
int ChatGuests(ModemKind modem) { return modem == ModemKind::kVirtual ? 16 : 4; }

std::string RunName(const ::testing::TestParamInfo<KillRun>& info) {
  return std::string(info.param.modem == ModemKind::kVirtual ? "VirtualModem" : "AtModem") + "Seed" +
         std::to_string(info.param.seed);
}

// A home set up as the operator would before the night: the modem's port,
// the keyword with its reply (counted: the limit is far off), the group,
// and the chat named and switched on (as a crash leaves the switch, so every
// start finds it on).
void PrepareHome(const fs::path& home, const std::string& port) {
  fs::create_directories(home / "Conf");
  fs::create_directories(home / "Data");
  const IniFile zebconf(home / "Conf" / "zebconf.ini");
  zebconf.write_bool(setting::RunConf.section, setting::RunConf.name, false);
  zebconf.write_bool(setting::ATT.section, setting::ATT.name, true);
  zebconf.write_bool(setting::AutoSession.section, setting::AutoSession.name, true);
  zebconf.write_bool(setting::ChatActive.section, setting::ChatActive.name, true);
  for (const auto& [key, value] : std::vector<std::pair<TextKey, std::string>>{
           {setting::ComPort, port},
           {setting::BandRate, "115200"},
           {setting::DataBits, "8"},
           {setting::Parity, "None"},
           {setting::StopBits, "1"},
           {setting::MessageTemplate, std::string(setting::MessageTemplate.fallback)}}) {
    zebconf.write(key.section, key.name, value);
  }
  Database db(home / "Data" / "zeb.db");
  db.execute("INSERT INTO riraZEZA (castWORD, Active, Reply, ReplyLimit) VALUES (?, 1, ?, 100000)", GuestNight::kTag,
             GuestNight::kTagReply);
  db.execute("INSERT INTO GroupNames (GroupName) VALUES (?)", GuestNight::kGroup);
  db.execute("UPDATE ChatSetup SET ChatSystemName = ?, ChatJoinMessage = ?", GuestNight::kChatName,
             GuestNight::kChatJoinMessage);
}

std::string Stored(const std::string& phone) { return EncodeStoredText(phone.substr(1)); }

// A guest's chat ID: the ID of its Numbers row ("?" while it has none).
std::string ChatId(const fs::path& database, int guest) {
  const auto rows =
      ReadRows(database, "SELECT ID FROM Numbers WHERE UserNumber = '" + Stored(GuestNight::Phone(guest)) + "'");
  return rows.size() == 1 ? rows[0][0] : "?";
}

// The text with every chat ID filled in.
std::string Filled(const fs::path& database, const std::string& text) {
  return GuestNight::Fill(text, [&](int guest) { return ChatId(database, guest); });
}

// Sends the night: the first phase in chunks, the second as its SMS become
// due (a leave once the join is in, an opt-out once the guest's message is).
class Deliveries {
 public:
  Deliveries(const GuestNight& night, GuestModem& modem, fs::path database)
      : night_(night), modem_(modem), database_(std::move(database)), released_(night.second().size(), false) {}

  void SendFirst(std::size_t count) {
    for (; count > 0 && next_first_ < night_.first().size(); --count) modem_.Deliver(night_.first()[next_first_++]);
  }
  void SendAllFirst() { SendFirst(night_.first().size()); }
  void ReleaseDue() {
    for (std::size_t i = 0; i < night_.second().size(); ++i) {
      if (released_[i] || !Due(night_.second()[i])) continue;
      GuestSms sms = night_.second()[i];
      sms.text = Filled(database_, sms.text);
      modem_.Deliver(sms);
      released_[i] = true;
      ++released_count_;
    }
  }
  bool AllSent() const { return next_first_ == night_.first().size() && released_count_ == night_.second().size(); }

 private:
  bool Due(const GuestSms& sms) const {
    const std::string stored = Stored(sms.number);
    const std::string peer = sms.peer < 0 ? std::string() : Stored(GuestNight::Phone(sms.peer));
    const auto in_chat = [&](const std::string& number) {
      return ReadCount(database_, "SELECT COUNT(*) FROM Numbers WHERE ActiveChatUser = 1 AND UserNumber = '" +
                                      number + "'") > 0;
    };
    switch (sms.after) {
      case GuestSms::After::kJoined:
        return ReadCount(database_, "SELECT COUNT(*) FROM UserGroups WHERE UserNumber = '" + stored + "'") > 0;
      case GuestSms::After::kStored:
        return ReadCount(database_, "SELECT COUNT(*) FROM Messages WHERE Number = '" + stored + "'") > 0;
      case GuestSms::After::kInChat: return in_chat(stored) && (peer.empty() || in_chat(peer));
      case GuestSms::After::kBlockedByPeer:
        return ReadCount(database_, "SELECT COUNT(*) FROM ChatBlockedUsers WHERE UserNumber = '" + peer +
                                        "' AND BlockedNumber = '" + stored + "'") > 0;
      case GuestSms::After::kNothing: break;
    }
    return true;
  }

  const GuestNight& night_;
  GuestModem& modem_;
  fs::path database_;
  std::size_t next_first_ = 0;
  std::vector<bool> released_;
  std::size_t released_count_ = 0;
};

// How often the error logs of every run name an SMS as perhaps sent twice.
int SentAgainLines(const fs::path& home, const std::string& number, const std::string& text) {
  const std::string needle = std::string(kSentAgain) + number + " - " + text;
  int lines = 0;
  for (const auto& entry : fs::directory_iterator(home / "Conf" / "Logs")) {
    if (!entry.path().filename().string().ends_with(" - Error Log.ini")) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) lines += line.find(needle) != std::string::npos;
  }
  return lines;
}

// Every way the home differs from the effects of each SMS handled once.
// What closing the console changes: it takes everybody out of the chat and
// empties the screen list (the chat's announcements shown by then).
struct BeforeClose {
  std::set<std::string> in_chat;        // stored numbers
  std::vector<std::string> announced;   // the chat system's messages

  static BeforeClose Read(const fs::path& database) {
    BeforeClose state;
    for (const auto& row : ReadRows(database, "SELECT UserNumber FROM Numbers WHERE ActiveChatUser = 1")) {
      state.in_chat.insert(row[0]);
    }
    for (const auto& row : ReadRows(database, "SELECT Msg FROM Messages WHERE Number = 'ChatSys'")) {
      state.announced.push_back(row[0]);
    }
    return state;
  }
};

std::vector<std::string> Differences(const GuestNight& night, const fs::path& home, const fs::path& database,
                                     const GuestModem& modem, const BeforeClose& before_close) {
  const testing::NightEffects& want = night.expected();
  std::vector<std::string> found;
  const auto differ = [&](const std::string& what, auto got, auto expected) {
    if (got != expected) found.push_back(what + ": " + std::to_string(got) + " instead of " + std::to_string(expected));
  };
  std::map<std::string, int> messages;
  for (const auto& row : ReadRows(database, "SELECT Msg, COUNT(*) FROM Messages GROUP BY Msg COLLATE BINARY")) {
    messages[row[0]] = std::atoi(row[1].c_str());
  }
  for (const auto& [text, count] : want.messages) differ("message \"" + text + "\"", messages[text], count);
  for (char letter = 'A'; letter <= 'D'; ++letter) {
    differ(std::string("votes for ") + letter,
           ReadCount(database, std::string("SELECT COUNT(*) FROM Votes WHERE ") + letter + " = 1"),
           want.votes.contains(letter) ? want.votes.at(letter) : 0);
  }
  std::set<std::string> members;
  for (const auto& row : ReadRows(database, "SELECT UserNumber FROM UserGroups")) members.insert(row[0]);
  std::set<std::string> want_members;
  for (const auto& number : want.members) want_members.insert(EncodeStoredText(number.substr(1)));
  differ("group members", members.size(), want_members.size());
  if (members != want_members && members.size() == want_members.size()) found.push_back("other group members");
  for (const auto& [number, name] : want.names) {
    const auto rows = ReadRows(database, "SELECT ScreenName FROM Numbers WHERE UserNumber = '" +
                                             EncodeStoredText(number.substr(1)) + "'");
    if (rows.size() != 1 || rows[0][0] != name) found.push_back("screen name of " + number);
  }
  for (const auto& number : want.opted_out) {
    differ("guest rows of " + number,
           ReadCount(database, "SELECT COUNT(*) FROM Numbers WHERE UserNumber = '" +
                                   EncodeStoredText(number.substr(1)) + "'"),
           0);
  }
  differ("replies counted", ReadCount(database, "SELECT RepliesSend FROM riraZEZA"), want.tag_replies);

  std::set<std::string> want_in_chat;
  for (const auto& number : want.in_chat) want_in_chat.insert(Stored(number));
  const std::set<std::string>& in_chat = before_close.in_chat;
  if (in_chat != want_in_chat) {
    found.push_back("in the chat: " + std::to_string(in_chat.size()) + " instead of " +
                    std::to_string(want_in_chat.size()) + (in_chat.size() == want_in_chat.size() ? ", others" : ""));
  }
  std::set<std::pair<std::string, std::string>> blocks, want_blocks;
  for (const auto& row : ReadRows(database, "SELECT UserNumber, BlockedNumber FROM ChatBlockedUsers")) {
    blocks.insert({row[0], row[1]});
  }
  for (const auto& [who, whom] : want.chat_blocks) want_blocks.insert({Stored(who), Stored(whom)});
  if (blocks != want_blocks) found.push_back("chat blocks: " + std::to_string(blocks.size()) + " rows");
  // Each chat log row and announcement once.
  const auto same_rows = [&](const std::string& what, const std::vector<std::string>& rows,
                             const std::multiset<std::string>& want_rows) {
    std::map<std::string, int> got, expected;
    for (const auto& row : rows) ++got[row];
    for (const auto& text : want_rows) ++expected[Filled(database, text)];
    for (const auto& [text, count] : expected) differ(what + " \"" + text + "\"", got[text], count);
    for (const auto& [text, count] : got) {
      if (!expected.contains(text)) found.push_back(what + " not expected: \"" + text + "\"");
    }
  };
  std::vector<std::string> chat_log;
  for (const auto& row : ReadRows(database, "SELECT Activity FROM ChatLogs")) chat_log.push_back(row[0]);
  same_rows("chat log", chat_log, want.chat_log);
  same_rows("chat announcement", before_close.announced, want.announced);

  std::multiset<std::pair<std::string, std::string>> want_sent;
  for (const auto& [number, text] : want.sent) want_sent.insert({number, Filled(database, text)});
  const auto sent = modem.Sent();
  for (const auto& sms : std::set(want_sent.begin(), want_sent.end())) {
    const int count = static_cast<int>(sent.count(sms));
    const int allowed = static_cast<int>(want_sent.count(sms)) + SentAgainLines(home, sms.first, sms.second);
    if (count < static_cast<int>(want_sent.count(sms)) || count > allowed) {
      found.push_back("SMS to " + sms.first + " sent " + std::to_string(count) + " times");
    }
  }
  for (const auto& sms : sent) {
    if (!want_sent.contains(sms)) found.push_back("SMS not expected: " + sms.first + " - " + sms.second);
  }
  return found;
}

class KillRestartTest : public ::testing::TestWithParam<KillRun> {};

TEST_P(KillRestartTest, EverySmsTakesEffectOnceThroughKillsAndRestarts) {
  const char* seed_text = std::getenv("ZEB_KILL_SEED");
  const unsigned seed = seed_text ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10)) : GetParam().seed;
  SCOPED_TRACE("ZEB_KILL_SEED=" + std::to_string(seed));
  const char* without_text = std::getenv("ZEB_KILL_WITHOUT");
  const std::string without = without_text ? without_text : "";

  testing::TempFolder folder;
  const fs::path home = folder / "home";
  const fs::path database = home / "Data" / "zeb.db";
  std::unique_ptr<GuestModem> modem;
  if (GetParam().modem == ModemKind::kVirtual) {
    modem = std::make_unique<VirtualGuestModem>(home, folder / "staging");
  } else {
    modem = std::make_unique<AtGuestModem>();
  }
  PrepareHome(home, modem->Port());
  const GuestNight night(seed, KeywordGuests(GetParam().modem), ChatGuests(GetParam().modem));
  Deliveries deliveries(night, *modem, database);
  std::vector<std::string> env;
  if (!without.empty()) env.push_back("ZEB_CRASH_TEST_WITHOUT=" + without);
  testing::ConsoleProcess console(home, folder / "console.log", env);
  std::mt19937 random(seed);
  const auto handled = [&] { return ReadCount(database, "SELECT COUNT(*) FROM HandledSms"); };

  int mid_poll_kills = 0;
  const std::size_t chunk = night.first().size() / (kRounds + 1);
  for (int round = 0; round < kRounds; ++round) {
    deliveries.SendFirst(chunk);
    deliveries.ReleaseDue();
    const int handled_before = handled();
    console.Start();
    // Half the rounds end while a poll is handling what it read, the
    // others at any moment of the first seconds, with more SMS arriving.
    if (round % 2 == 0) {
      const auto deadline = Clock::now() + 30s;
      while (handled() == handled_before && Clock::now() < deadline && console.Running()) {
        std::this_thread::sleep_for(2ms);
      }
      if (modem->Waiting() > 0) ++mid_poll_kills;
    } else {
      const auto kill_at = Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution(0, 9000)(random));
      bool more_sent = false;
      while (Clock::now() < kill_at) {
        if (!more_sent && std::uniform_int_distribution(0, 200)(random) == 0) {
          deliveries.SendFirst(chunk / 2);
          more_sent = true;
        }
        std::this_thread::sleep_for(5ms);
      }
    }
    ASSERT_TRUE(console.Running()) << "the console ended by itself:\n" << console.LogTail();
    console.Kill();
  }

  // The last start runs until every SMS is in and every reply is out.
  deliveries.SendAllFirst();
  console.Start();
  const auto deadline = Clock::now() + 120s;
  const std::size_t replies = night.expected().sent.size();
  while (Clock::now() < deadline && console.Running()) {
    deliveries.ReleaseDue();
    if (deliveries.AllSent() && modem->Waiting() == 0 && modem->Sent().size() >= replies &&
        ReadCount(database, "SELECT COUNT(*) FROM OutgoingSms WHERE State <> 'sent'") == 0) {
      break;
    }
    std::this_thread::sleep_for(100ms);
  }
  const BeforeClose before_close = BeforeClose::Read(database);
  console.Stop();
  EXPECT_TRUE(BeforeClose::Read(database).in_chat.empty()) << "closing takes everybody out of the chat";
  // Closed, the console leaves the chat off for the next start.
  EXPECT_FALSE(IniFile(home / "Conf" / "zebconf.ini")
                   .read_bool(setting::ChatActive.section, setting::ChatActive.name, true));

  EXPECT_GT(mid_poll_kills, 0) << "no kill came while a poll was handling SMS";
  const std::vector<std::string> differences = Differences(night, home, database, *modem, before_close);
  std::string listed;
  for (const auto& d : differences) listed += "\n  " + d;
  if (without.empty()) {
    EXPECT_TRUE(deliveries.AllSent());
    EXPECT_EQ(modem->Waiting(), 0);
    EXPECT_TRUE(differences.empty()) << listed;
  } else {
    EXPECT_FALSE(differences.empty()) << "without the " << without << " safeguard nothing went wrong";
  }
  std::printf("[ kill test ] %s seed %u: %zu SMS, %d kills (%d while a poll handled SMS), %zu differences%s%s\n",
              RunName({GetParam(), 0}).c_str(), seed, night.size(), kRounds, mid_poll_kills, differences.size(),
              without.empty() ? "" : (" without the " + without + " safeguard").c_str(), listed.c_str());
  if (::testing::Test::HasFailure()) std::printf("%s\n", console.LogTail().c_str());
}

INSTANTIATE_TEST_SUITE_P(Nights, KillRestartTest,
                         ::testing::Values(KillRun{ModemKind::kVirtual, 1}, KillRun{ModemKind::kVirtual, 2},
                                           KillRun{ModemKind::kAt, 1}, KillRun{ModemKind::kAt, 2}),
                         RunName);

}  // namespace
}  // namespace zeb
