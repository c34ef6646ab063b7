#include "console/gsm/outgoing_queue.h"

#include "common/db/db_time.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

constexpr const char* kRowColumns = "id, Number, Msg, Tries, NextTry, LastError, State";

SmsRow RowFrom(const Row& row) {
  SmsRow sms;
  sms.id = static_cast<std::uint64_t>(row["id"].as_int());
  sms.number = row["Number"].as_text();
  sms.text = row["Msg"].as_text();
  sms.tries = static_cast<int>(row["Tries"].as_int());
  sms.next_try = row["NextTry"].as_text();
  sms.error = row["LastError"].as_text();
  sms.given_up = row["State"].as_text() == "given up";
  return sms;
}

SmsGrid GridOf(const std::vector<Row>& rows) {
  SmsGrid grid;
  for (const Row& row : rows) grid.AppendRow(RowFrom(row));
  return grid;
}

}  // namespace

Millis RetryDelay(int failures) {
  if (failures <= 1) return 10s;
  if (failures == 2) return 30s;
  if (failures == 3) return 2min;
  return 5min;
}

std::uint64_t OutgoingQueue::Add(const std::string& number, const std::string& text, WallTime now) {
  db_.execute("INSERT INTO OutgoingSms (Number, Msg, Queued) VALUES (?, ?, ?)", number, text, ToDbTime(now));
  return static_cast<std::uint64_t>(db_.last_insert_id());
}

std::optional<SmsRow> OutgoingQueue::NextDue(WallTime now) {
  const auto row = db_.query_one(std::string("SELECT ") + kRowColumns +
                                     " FROM OutgoingSms WHERE State = 'waiting' AND (NextTry IS NULL OR NextTry <= ?) "
                                     "ORDER BY id LIMIT 1",
                                 ToDbTime(now));
  if (!row) return std::nullopt;
  return RowFrom(*row);
}

std::optional<WallTime> OutgoingQueue::NextRetry() {
  const auto row = db_.query_one("SELECT MIN(NextTry) FROM OutgoingSms WHERE State = 'waiting'");
  if (!row || row->at(0).is_null()) return std::nullopt;
  return FromDbTime(row->at(0).as_text());
}

bool OutgoingQueue::MarkSending(std::uint64_t id) {
  return db_.execute("UPDATE OutgoingSms SET State = 'sending', Tries = Tries + 1 WHERE id = ? AND State = 'waiting'",
                     static_cast<std::int64_t>(id)) == 1;
}

void OutgoingQueue::MarkSent(std::uint64_t id, WallTime now) {
  db_.execute("UPDATE OutgoingSms SET State = 'sent', Sent = ?, NextTry = NULL WHERE id = ?", ToDbTime(now),
              static_cast<std::int64_t>(id));
}

bool OutgoingQueue::MarkFailed(std::uint64_t id, const std::string& error, WallTime now) {
  const auto row = db_.query_one("SELECT Tries, FirstFailed FROM OutgoingSms WHERE id = ? AND State = 'sending'",
                                 static_cast<std::int64_t>(id));
  if (!row) return false;  // removed while it was being sent
  const int tries = static_cast<int>((*row)["Tries"].as_int());
  const WallTime first_failed = (*row)["FirstFailed"].is_null() ? now : FromDbTime((*row)["FirstFailed"].as_text());
  const WallTime next = now + RetryDelay(tries);
  const bool give_up = next - first_failed > kGiveUpAfter;
  db_.execute("UPDATE OutgoingSms SET State = ?, NextTry = ?, FirstFailed = ?, LastError = ? WHERE id = ?",
              give_up ? "given up" : "waiting", give_up ? Value() : Value(ToDbTime(next)), ToDbTime(first_failed),
              error, static_cast<std::int64_t>(id));
  return give_up;
}

std::vector<SmsRow> OutgoingQueue::RecoverInterrupted() {
  std::vector<SmsRow> rows;
  for (const Row& row :
       db_.query(std::string("SELECT ") + kRowColumns + " FROM OutgoingSms WHERE State = 'sending' ORDER BY id")) {
    rows.push_back(RowFrom(row));
  }
  db_.execute("UPDATE OutgoingSms SET State = 'waiting', NextTry = NULL WHERE State = 'sending'");
  return rows;
}

bool OutgoingQueue::Retry(std::uint64_t id) {
  return db_.execute(
             "UPDATE OutgoingSms SET State = 'waiting', NextTry = NULL, FirstFailed = NULL "
             "WHERE id = ? AND State IN ('waiting', 'given up')",
             static_cast<std::int64_t>(id)) == 1;
}

bool OutgoingQueue::Remove(std::uint64_t id) {
  return db_.execute("DELETE FROM OutgoingSms WHERE id = ? AND State IN ('waiting', 'given up')",
                     static_cast<std::int64_t>(id)) == 1;
}

SmsGrid OutgoingQueue::Waiting() {
  return GridOf(db_.query(std::string("SELECT ") + kRowColumns +
                          " FROM OutgoingSms WHERE State IN ('waiting', 'sending') AND LastError = '' ORDER BY id"));
}

SmsGrid OutgoingQueue::NotSent() {
  return GridOf(db_.query(std::string("SELECT ") + kRowColumns +
                          " FROM OutgoingSms WHERE State <> 'sent' AND LastError <> '' ORDER BY id"));
}

int OutgoingQueue::PendingCount() {
  const auto row = db_.query_one("SELECT COUNT(*) FROM OutgoingSms WHERE State IN ('waiting', 'sending')");
  return row ? static_cast<int>(row->at(0).as_int()) : 0;
}

void OutgoingQueue::PruneSent(WallTime now) {
  db_.execute("DELETE FROM OutgoingSms WHERE State = 'sent' AND Sent < ?", ToDbTime(now - kKeepSent));
}

}  // namespace zeb
