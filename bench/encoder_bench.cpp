// Rates of the stored-number encoder and of the database calls the intake
// makes for every SMS (one parameterised insert into Messages, one look-up of
// the sender in Numbers), against a real database file in a temp folder.
// Intake needs about 5,000 messages per second.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/db_time.h"
#include "common/encoder/stored_text.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string phone(int i) { return "+4477" + std::to_string(10000000 + i * 7919 % 89999999); }

}  // namespace

int main() {
  using namespace zeb;

  // Encoder: encode and decode of typical sender numbers.
  constexpr int kEncodes = 1'000'000;
  std::vector<std::string> numbers;
  for (int i = 0; i < 1000; ++i) numbers.push_back(phone(i));
  std::size_t check = 0;
  auto start = Clock::now();
  for (int i = 0; i < kEncodes; ++i) {
    check += DecodeStoredText(EncodeStoredText(numbers[static_cast<std::size_t>(i) % numbers.size()])).size();
  }
  const double encode_rate = kEncodes / seconds_since(start);

  // Database: a fresh file, each call its own autocommit statement as at intake.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("zeb-encoder-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  double insert_rate = 0, lookup_rate = 0;
  {
    Database db(folder / "zeb.db");
    constexpr int kGuests = 20'000;
    {
      Transaction fill(db);
      for (int i = 0; i < kGuests; ++i) {
        db.execute("INSERT INTO Numbers (UserNumber, SessionName, Joined, LastUsed) VALUES (?, ?, ?, ?)",
                   EncodeStoredText(phone(i)), "Bench", "2024-01-01 20:00:00.000",
                   "2024-01-01 20:00:00.000");
      }
      fill.commit();
    }

    constexpr int kInserts = 20'000;
    start = Clock::now();
    for (int i = 0; i < kInserts; ++i) {
      db.execute(
          "INSERT INTO Messages (Number, UserID, User, Gender, Msg, Time, State, TimeStamp, "
          "ActiveChatUser, BubbleTracker) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          EncodeStoredText(phone(i)), std::to_string(i + 1), "USER" + std::to_string(i + 1), "",
          "Hello from the bar, it's a great night!", "01/01/2024 20:00:00", "Auth",
          ToDbTime(std::chrono::system_clock::now()), false, i % 2);
    }
    insert_rate = kInserts / seconds_since(start);

    constexpr int kLookups = 100'000;
    start = Clock::now();
    for (int i = 0; i < kLookups; ++i) {
      const auto row = db.query_one("SELECT ID, ScreenName, Banned FROM Numbers WHERE UserNumber = ?",
                                    EncodeStoredText(phone(i % kGuests)));
      check += row ? 1 : 0;
    }
    lookup_rate = kLookups / seconds_since(start);
  }
  std::filesystem::remove_all(folder);

  std::printf("encode+decode:          %12.0f per second\n", encode_rate);
  std::printf("Messages inserts:       %12.0f per second (autocommit, parameterised)\n", insert_rate);
  std::printf("Numbers look-ups:       %12.0f per second (parameterised, indexed)\n", lookup_rate);
  std::printf("intake target 5000/s:   inserts %.1fx, look-ups %.1fx\n", insert_rate / 5000,
              lookup_rate / 5000);
  return check == 0 ? 1 : 0;
}
