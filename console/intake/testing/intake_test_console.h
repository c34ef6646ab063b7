// A TestConsole with the real intake installed, and short look-ups of the
// rows the intake writes, for the intake's engine tests. Test code only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/encoder/stored_text.h"
#include "console/intake/intake.h"
#include "console/testing/test_console.h"

namespace zeb::testing {

class IntakeTestConsole : public TestConsole {
 public:
  explicit IntakeTestConsole(const std::function<void(const DataHome&)>& prepare_home = {})
      : TestConsole(prepare_home), intake(ctx()) {
    intake.Install();
    intake.LoadWordLists();
  }

  std::int64_t Count(const std::string& sql) { return db().query_one(sql)->at(0).as_int(); }
  std::int64_t CountFor(const std::string& sql, const std::string& value) {
    return db().query_one(sql, value)->at(0).as_int();
  }
  // The guest row of a phone number as the modem gives it.
  std::optional<Row> Guest(const std::string& phone) {
    return db().query_one("SELECT * FROM Numbers WHERE UserNumber = ?", EncodeStoredText(phone));
  }
  // The newest Messages row.
  std::optional<Row> LastMessage() { return db().query_one("SELECT * FROM Messages ORDER BY id DESC LIMIT 1"); }
  // A guest row as an import or an earlier run left it, counted in the
  // guest total as start-up counts it.
  std::int64_t AddGuest(const std::string& phone, std::optional<std::string> name = std::nullopt) {
    db().execute("INSERT INTO Numbers (UserNumber, ScreenName, Joined, LastUsed) VALUES (?, ?, ?, ?)",
                 EncodeStoredText(phone), name, "2024-01-01 20:00:00.000", "2024-01-01 20:00:00.000");
    ++ctx().counters.UserCount;
    return db().last_insert_id();
  }
  // The values of this run's dropped-SMS log, in file order.
  std::vector<std::string> DroppedSms() {
    std::vector<std::string> values;
    for (auto& [key, value] : IniFile(logs().dropped_sms_log_path()).entries(kDroppedSmsLogSection))
      values.push_back(std::move(value));
    return values;
  }

  Intake intake;
};

}  // namespace zeb::testing
