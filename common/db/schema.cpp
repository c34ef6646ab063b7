#include "common/db/schema.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/db/database.h"

namespace zeb {
namespace {

// "A INTEGER, B INTEGER, ..." for the 26 answer columns.
std::string letter_columns(std::string_view type) {
  std::string out;
  for (char c = 'A'; c <= 'Z'; ++c) out += fmt::format(",\n  {} {}", c, type);
  return out;
}

std::string yes_no(std::string_view name) {
  return fmt::format("{} INTEGER NOT NULL DEFAULT 0 CHECK ({} IN (0, 1))", name, name);
}

// Version 1: the twelve tables of the suite as the console knows them.
std::string version1() {
  return fmt::format(R"sql(
CREATE TABLE Numbers (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  UserNumber TEXT COLLATE NOCASE,
  ScreenName TEXT COLLATE NOCASE CHECK (length(ScreenName) <= 25),
  Gender TEXT COLLATE NOCASE,
  SessionName TEXT COLLATE NOCASE,
  Joined TEXT,
  LastUsed TEXT,
  {banned},
  {active_chat},
  {admin_blocked}
);
-- Not unique: imports may hold the same number twice.
CREATE INDEX NumbersUserNumber ON Numbers (UserNumber);
CREATE INDEX NumbersScreenName ON Numbers (ScreenName);

CREATE TABLE Messages (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Number TEXT COLLATE NOCASE,
  UserID TEXT COLLATE NOCASE,
  User TEXT COLLATE NOCASE,
  Gender TEXT COLLATE NOCASE,
  Msg TEXT COLLATE NOCASE,
  Time TEXT COLLATE NOCASE,
  State TEXT COLLATE NOCASE,
  TimeStamp TEXT,
  {active_chat},
  BubbleTracker INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX MessagesStateId ON Messages (State, id);
CREATE INDEX MessagesStateTimeStamp ON Messages (State, TimeStamp);

CREATE TABLE Votes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  UserNumber TEXT COLLATE NOCASE{vote_columns}
);

CREATE TABLE VoteSetup (
  Question TEXT COLLATE NOCASE{caption_columns}
);

CREATE TABLE GroupNames (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  GroupName TEXT COLLATE NOCASE
);
CREATE INDEX GroupNamesGroupName ON GroupNames (GroupName);

CREATE TABLE UserGroups (
  UserNumber TEXT COLLATE NOCASE,
  GroupID INTEGER
);
CREATE INDEX UserGroupsUserNumber ON UserGroups (UserNumber);
CREATE INDEX UserGroupsGroupID ON UserGroups (GroupID);

CREATE TABLE riraZEZA (
  castWORD TEXT COLLATE NOCASE,
  {active},
  Reply TEXT COLLATE NOCASE,
  ReplyLimit INTEGER NOT NULL DEFAULT 0,
  RepliesSend INTEGER NOT NULL DEFAULT 0,
  {chance_win},
  ChanceWinLimit INTEGER NOT NULL DEFAULT 0,
  ChanceWinRepliesSend INTEGER NOT NULL DEFAULT 0,
  NoWinReply TEXT COLLATE NOCASE
);
CREATE INDEX riraZEZAcastWORD ON riraZEZA (castWORD);

CREATE TABLE Setup (
  ManagersPassword TEXT,
  SystemPassword TEXT,
  {slideshow_locked},
  {auto_slideshow},
  {installer_mode},
  {enable_prize},
  {send_authorised},
  AuthorisedSMSMsg TEXT NOT NULL DEFAULT '',
  {send_disregard},
  DisregardSMSMsg TEXT NOT NULL DEFAULT '',
  {send_banned},
  BannedSMSMsg TEXT NOT NULL DEFAULT '',
  {populate_blank},
  {manager_db},
  {manager_slideshow}
);
INSERT INTO Setup DEFAULT VALUES;

CREATE TABLE ChatSetup (
  ChatSystemName TEXT COLLATE NOCASE NOT NULL DEFAULT 'ZebChat',
  ChatJoinMessage TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
INSERT INTO ChatSetup DEFAULT VALUES;

INSERT INTO VoteSetup DEFAULT VALUES;

CREATE TABLE ChatLogs (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  UserNumber TEXT COLLATE NOCASE,
  Time TEXT,
  Activity TEXT COLLATE NOCASE,
  Message TEXT COLLATE NOCASE,
  ChatSessionID TEXT COLLATE NOCASE
);
CREATE INDEX ChatLogsSession ON ChatLogs (ChatSessionID, ID);

CREATE TABLE ChatBlockedUsers (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  UserNumber TEXT COLLATE NOCASE,
  BlockedNumber TEXT COLLATE NOCASE,
  Time TEXT,
  ChatSessionID TEXT COLLATE NOCASE
);
CREATE INDEX ChatBlockedUsersPair ON ChatBlockedUsers (UserNumber, BlockedNumber);
)sql",
      fmt::arg("banned", yes_no("Banned")), fmt::arg("active_chat", yes_no("ActiveChatUser")),
      fmt::arg("admin_blocked", yes_no("AdminBlocked")),
      fmt::arg("vote_columns", letter_columns("INTEGER")),
      fmt::arg("caption_columns", letter_columns("TEXT COLLATE NOCASE")),
      fmt::arg("active", yes_no("Active")), fmt::arg("chance_win", yes_no("ChanceWin")),
      fmt::arg("slideshow_locked", yes_no("SlideShowLocked")),
      fmt::arg("auto_slideshow", yes_no("AutoSlideShow")),
      fmt::arg("installer_mode", yes_no("InstallerMode")),
      fmt::arg("enable_prize", yes_no("EnablePrizeSending")),
      fmt::arg("send_authorised", yes_no("SendAuthorisedMsg")),
      fmt::arg("send_disregard", yes_no("SendDisregardMsg")),
      fmt::arg("send_banned", yes_no("SendBannedMsg")),
      fmt::arg("populate_blank", yes_no("PopulateBlankMsg")),
      fmt::arg("manager_db", yes_no("ManagerDBAccess")),
      fmt::arg("manager_slideshow", yes_no("ManagerSlideShowAccess")));
}

// Version 2: a vote is looked up by its number before it is recorded.
constexpr const char* kVersion2 = "CREATE INDEX VotesUserNumber ON Votes (UserNumber);";

// Version 3: the user grid sorts and searches on the shown (decoded) number,
// whose order is not the stored form's. NumberKeys holds it beside every
// Numbers row; the triggers keep the rows in step for every program, and a
// NULL Shown is a key the console has still to decode (a new or renumbered
// guest, or every guest once after this step). The other grid columns get
// the indexes their sorting needs.
constexpr const char* kVersion3 = R"sql(
CREATE TABLE IF NOT EXISTS NumberKeys (
  ID INTEGER PRIMARY KEY,
  Shown TEXT
);
CREATE INDEX IF NOT EXISTS NumberKeysShown ON NumberKeys (Shown);
INSERT OR IGNORE INTO NumberKeys (ID) SELECT ID FROM Numbers;
CREATE TRIGGER IF NOT EXISTS NumbersKeyInsert AFTER INSERT ON Numbers BEGIN
  INSERT OR REPLACE INTO NumberKeys (ID, Shown) VALUES (new.ID, NULL);
END;
CREATE TRIGGER IF NOT EXISTS NumbersKeyUpdate AFTER UPDATE OF UserNumber ON Numbers BEGIN
  UPDATE NumberKeys SET Shown = NULL WHERE ID = new.ID;
END;
CREATE TRIGGER IF NOT EXISTS NumbersKeyDelete AFTER DELETE ON Numbers BEGIN
  DELETE FROM NumberKeys WHERE ID = old.ID;
END;
CREATE INDEX IF NOT EXISTS NumbersGender ON Numbers (Gender);
CREATE INDEX IF NOT EXISTS NumbersSessionName ON Numbers (SessionName);
CREATE INDEX IF NOT EXISTS NumbersBanned ON Numbers (Banned);
)sql";

// Version 4: a message is looked up by sender and time before it is stored,
// so one read again after a crash is not stored twice.
constexpr const char* kVersion4 = "CREATE INDEX IF NOT EXISTS MessagesNumberTime ON Messages (Number, Time);";

// Version 5: nothing of an SMS lives only in memory. OutgoingSms is the
// send queue (a row stays until it is sent or the operator removes it);
// HandledSms holds the identity of every incoming SMS whose effects are
// committed, so one read again after a crash has none.
constexpr const char* kVersion5 = R"sql(
CREATE TABLE IF NOT EXISTS OutgoingSms (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Number TEXT NOT NULL,
  Msg TEXT NOT NULL,
  Queued TEXT NOT NULL,
  State TEXT NOT NULL DEFAULT 'waiting' CHECK (State IN ('waiting', 'sending', 'sent', 'given up')),
  Tries INTEGER NOT NULL DEFAULT 0,
  NextTry TEXT,
  FirstFailed TEXT,
  LastError TEXT NOT NULL DEFAULT '',
  Sent TEXT
);
CREATE INDEX IF NOT EXISTS OutgoingSmsState ON OutgoingSms (State, id);
CREATE TABLE IF NOT EXISTS HandledSms (
  Identity TEXT PRIMARY KEY,
  Handled TEXT NOT NULL
) WITHOUT ROWID;
)sql";

// Version 6: what keeps HandledSms and OutgoingSms from growing for ever.
// HandledSms.Handled is from now on when the modem last handed the SMS over:
// an identity not seen in a read of the whole inbox for a day can match
// nothing the modem holds, and is pruned.
constexpr const char* kVersion6 = R"sql(
CREATE INDEX IF NOT EXISTS HandledSmsHandled ON HandledSms (Handled);
CREATE INDEX IF NOT EXISTS OutgoingSmsSent ON OutgoingSms (Sent) WHERE State = 'sent';
)sql";

// Step i brings a file from version i to version i + 1. Append only.
const std::vector<std::string>& migration_steps() {
  static const std::vector<std::string> steps = {version1(), kVersion2, kVersion3, kVersion4, kVersion5,
                                                      kVersion6};
  return steps;
}

}  // namespace

int CurrentSchemaVersion() { return static_cast<int>(migration_steps().size()); }

void MigrateSchema(Database& db) {
  const auto& steps = migration_steps();
  const auto check_not_newer = [&](int version) {
    if (version > CurrentSchemaVersion()) {
      throw DatabaseError(fmt::format(
          "database schema version {} is newer than this program's version {}: {}", version,
          CurrentSchemaVersion(), db.path().string()));
    }
  };
  int version = db.schema_version();
  check_not_newer(version);
  while (version < CurrentSchemaVersion()) {
    // Re-read under the write lock: another program may have migrated the
    // file while this one waited.
    Transaction transaction(db);
    version = db.schema_version();
    check_not_newer(version);
    if (version < CurrentSchemaVersion()) {
      db.execute_script(steps[static_cast<std::size_t>(version)]);
      db.execute_script(fmt::format("PRAGMA user_version = {}", version + 1));
      ++version;
    }
    transaction.commit();
  }
}

}  // namespace zeb
