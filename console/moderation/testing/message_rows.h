// Rows of Messages and Numbers written straight into a test database, for
// tests that need queued messages without running the intake. Test code only.
#pragma once

#include <cstdint>
#include <string>

#include "common/db/database.h"
#include "common/loop/event_loop.h"

namespace zeb::testing {

struct MessageRow {
  std::string Number = "1-2-3";
  std::string UserID = "1";
  std::string User = "Bob";
  std::string Gender = "";  // written as null when empty
  std::string Msg = "hello";
  std::string Time = "07/03/2014 21:05:00";
  std::string State = "Auth";
  bool ActiveChatUser = false;
  int BubbleTracker = 0;
};

// Inserts the row with TimeStamp = at; returns its id.
std::int64_t InsertMessage(Database& db, const MessageRow& row, WallTime at);

// A guest row with Banned false; returns its ID.
std::int64_t InsertGuest(Database& db, const std::string& stored_number, const std::string& screen_name);

bool IsBanned(Database& db, const std::string& stored_number);
// The row's State, or "" when the row is gone.
std::string StateOf(Database& db, std::int64_t id);
std::string MsgOf(Database& db, std::int64_t id);

}  // namespace zeb::testing
