/*
 * Sets up and inspects rows of Messages and Numbers with plain SQL, so that a test can prepare a
 * state or check a result without relying on the code it tests.
 */
#include "console/moderation/testing/message_rows.h"

#include "common/db/db_time.h"

namespace zeb::testing {

std::int64_t InsertMessage(Database& db, const MessageRow& row, WallTime at) {
  // Time is the row's own text and TimeStamp comes from at; nothing keeps the two in step.
  db.execute(
      "INSERT INTO Messages (Number, UserID, User, Gender, Msg, Time, State, TimeStamp, ActiveChatUser, "
      "BubbleTracker) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      row.Number, row.UserID, row.User, row.Gender.empty() ? Value() : Value(row.Gender), row.Msg, row.Time,
      row.State, ToDbTime(at), row.ActiveChatUser, row.BubbleTracker);
  return db.last_insert_id();
}

std::int64_t InsertGuest(Database& db, const std::string& stored_number, const std::string& screen_name) {
  db.execute("INSERT INTO Numbers (UserNumber, ScreenName, Banned) VALUES (?, ?, 0)", stored_number, screen_name);
  return db.last_insert_id();
}

bool IsBanned(Database& db, const std::string& stored_number) {
  const auto row = db.query_one("SELECT Banned FROM Numbers WHERE UserNumber = ?", stored_number);
  // An unknown number also gives false, so this alone doesn't prove that the guest exists.
  return row && (*row)["Banned"].as_bool();
}

std::string StateOf(Database& db, std::int64_t id) {
  const auto row = db.query_one("SELECT State FROM Messages WHERE id = ?", id);
  return row ? (*row)["State"].as_text() : "";
}

std::string MsgOf(Database& db, std::int64_t id) {
  const auto row = db.query_one("SELECT Msg FROM Messages WHERE id = ?", id);
  // Gives "" for a missing row as well as for an empty message.
  return row ? (*row)["Msg"].as_text() : "";
}

}  // namespace zeb::testing
