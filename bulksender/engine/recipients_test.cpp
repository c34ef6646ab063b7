// Choosing recipients from a real SQLite database.
#include "bulksender/engine/recipients.h"

#include <gtest/gtest.h>

#include "bulksender/testing/test_home.h"

namespace zeb {
namespace {

using namespace std::chrono;
using testing::BulkTestHome;

// Turns stored forms back into "+" numbers, so the cases can name guests as the fixture does. The
// order is kept, so a list in the wrong order fails too.
std::vector<std::string> Decoded(const std::vector<std::string>& stored) {
  std::vector<std::string> numbers;
  for (const auto& s : stored) numbers.push_back("+" + DecodeStoredText(s));
  return numbers;
}

// Guests placed on the edges of the date ranges: +441 was last used one second before 10 March,
// +443 joined at that same second, +444 joined at midnight of the 10th. The banned +442 keeps the
// default joining time of 8 March 21:00, inside the range 2 to 9 March, so only its ban leaves it
// out there.
class RecipientsTest : public ::testing::Test {
 protected:
  RecipientsTest() {
    home_.AddGuest({.number = "+441", .session = "Friday", .joined = MakeLocalTime(2024, 3, 1, 0, 0),
                    .last_used = MakeLocalTime(2024, 3, 9, 23, 59, 59)});
    home_.AddGuest({.number = "+442", .session = "Friday", .banned = true});
    home_.AddGuest({.number = "+443", .session = "Saturday", .joined = MakeLocalTime(2024, 3, 9, 23, 59, 59),
                    .last_used = MakeLocalTime(2024, 3, 9, 12, 0)});
    // The lower-case session name is deliberate: the "Friday" case expects this guest too.
    home_.AddGuest({.number = "+444", .session = "friday", .joined = MakeLocalTime(2024, 3, 10, 0, 0),
                    .last_used = MakeLocalTime(2024, 3, 10, 0, 0)});
  }
  BulkTestHome home_;
};

TEST_F(RecipientsTest, SessionsAndDateRanges) {
  // A range holds whole days without a time, so one that ends on march(9) has to reach 23:59:59 of
  // that day to find +443.
  const auto march = [](unsigned d) { return year_month_day{2024y, March, day(d)}; };
  struct Case {
    const char* name;
    std::string session;
    std::optional<DateRange> range;
    std::vector<std::string> expected;
  } cases[] = {
      {"all: every session, banned left out", std::string(kAllSessions), std::nullopt, {"+441", "+443", "+444"}},
      {"one session, its name in any case", "Friday", std::nullopt, {"+441", "+444"}},
      {"joined on the last day up to 23:59:59", std::string(kAllSessions),
       DateRange{DateField::Joined, march(2), march(9)}, {"+443"}},
      {"last used instead", std::string(kAllSessions), DateRange{DateField::LastUsed, march(9), march(9)},
       {"+441", "+443"}},
      {"a start after the end selects nobody", std::string(kAllSessions),
       DateRange{DateField::Joined, march(10), march(1)}, {}},
      {"a session nobody joined", "Sunday", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decoded(SessionRecipients(home_.db(), c.session, c.range)), c.expected) << c.name;
  }
}

TEST_F(RecipientsTest, GroupsIncludeBannedMembersAndUnknownNamesAreNoGroup) {
  // The members are given against the order in which the guests were added, and +442 is banned;
  // the list has to come back as given, with both.
  home_.AddGroup("Quiz", {"+442", "+441"});
  home_.AddGroup("Empty", {});
  EXPECT_EQ(Decoded(*GroupRecipients(home_.db(), "Quiz")), (std::vector<std::string>{"+442", "+441"}));
  // An existing group without members gives an empty list, an unknown name nullopt, so a caller
  // can tell the two apart.
  EXPECT_EQ(GroupRecipients(home_.db(), "Empty"), std::vector<std::string>{});
  EXPECT_EQ(GroupRecipients(home_.db(), "Nobody"), std::nullopt);
  EXPECT_EQ(GroupNames(home_.db()), (std::vector<std::string>{"Empty", "Quiz"}));
}

// The names are added in reverse, so the expected order comes from sorting and not from the file.
TEST_F(RecipientsTest, SessionPickerOffersAllThenTheSortedNames) {
  home_.AddSession("Saturday");
  home_.AddSession("Friday");
  EXPECT_EQ(SessionPickerItems(IniFile(DataHome(home_.root()).sessions_ini())),
            (std::vector<std::string>{"** All **", "Friday", "Saturday"}));
}

}  // namespace
}  // namespace zeb
