/*
 * Checks the registry against a test console with its own Numbers table, clock, label and error
 * log. The tests call the registry with EncodeStoredText of a phone number, as its methods expect
 * the stored form, and read the row back through console.Guest with the plain number. Failures
 * inside the guarded methods do not reach the test as exceptions, so those cases look at the error
 * log and at the unchanged row instead.
 */
#include "console/intake/user_registry.h"

#include <gtest/gtest.h>

#include "common/db/db_time.h"
#include "console/intake/testing/intake_test_console.h"

namespace zeb {
namespace {

using testing::IntakeTestConsole;

constexpr const char* kPhone = "+447700900001";

// Dereferences the look-up at once, so the phone must already have a row. A null name shows as
// "(null)", which keeps it apart from an empty one.
std::string NameOf(IntakeTestConsole& console, const std::string& phone = kPhone) {
  const Row guest = *console.Guest(phone);
  return guest["ScreenName"].is_null() ? "(null)" : guest["ScreenName"].as_text();
}

// Traces the keyword removal, the "user" replacement and the reserved check through whole
// messages. "name name" loses both words and is left empty, so the old name stays. The last case
// is still 33 characters long after both "name"s are gone and is not stored.
TEST(UserRegistryTest, SetUserNameTakesWhatFollowsTheKeyword) {
  struct Case {
    const char* text;
    const char* expected;  // "USER1" means unchanged
  };
  const Case cases[] = {
      {"name Susan", "Susan"},
      {"name  Susan  ", "Susan"},
      {"name user", "FAKE USER"},
      {"name Superuser", "SuperFAKE USER"},
      {"name renamed", "red"},
      {"name admin", "USER1"},
      {"name DJ", "USER1"},
      {"name d.j", "USER1"},
      {"name Land Lord", "USER1"},
      {"name name", "USER1"},
      {"name Mike", "USER1"},  // the operator's name, set below
      {"name A name longer than the field can hold", "USER1"},
  };
  for (const Case& c : cases) {
    // A new console for each case gives the guest ID 1, so an untouched name is "USER1", and no
    // earlier case can be counted as a holder.
    IntakeTestConsole console;
    console.settings().setup.OperatorName = "mike";
    console.intake.ProcessMessage(kPhone, "hello", "t0");
    ASSERT_EQ(NameOf(console), "USER1");
    console.intake.users().SetUserName(EncodeStoredText(kPhone), c.text);
    EXPECT_EQ(NameOf(console), c.expected) << c.text;
  }
}

TEST(UserRegistryTest, ANameAlreadyTakenGetsTheCountOfItsHolders) {
  IntakeTestConsole console;
  UserRegistry& users = console.intake.users();
  console.AddGuest("+447700900001");
  console.AddGuest("+447700900002");
  const std::string first = EncodeStoredText("+447700900001");
  users.SetUserName(first, "name Bob");
  EXPECT_EQ(NameOf(console), "Bob");
  users.SetUserName(first, "name Bob");  // the guest's own row already carries Bob
  EXPECT_EQ(NameOf(console), "Bob1");
  // One row holds "Bob1" and the count finds it despite the different case, so 1 is appended to
  // the spelling asked for: "BOB11".
  users.SetUserName(EncodeStoredText("+447700900002"), "name BOB1");
  EXPECT_EQ(NameOf(console, "+447700900002"), "BOB11");
}

// The four letters of the filtered word become four asterisks and "ens" is kept. Once the filter
// is off the same message goes through unmasked, and since the row then holds "****ens", nobody
// holds "Dickens" and no number is appended.
TEST(UserRegistryTest, TheNameIsFilteredWhileTheFilterIsOn) {
  IntakeTestConsole console;
  console.AddGuest(kPhone);
  console.intake.word_filter().AddFilteredWord("dick");
  console.intake.users().SetUserName(EncodeStoredText(kPhone), "name Dickens");
  EXPECT_EQ(NameOf(console), "****ens");
  console.intake.word_filter().SetEnabled(false);
  console.intake.users().SetUserName(EncodeStoredText(kPhone), "name Dickens");
  EXPECT_EQ(NameOf(console), "Dickens");
}

// SetUserName has no length check of its own: storing 26 characters fails, and Guarded turns the
// failure into one log line with its prefix while the old name stays.
TEST(UserRegistryTest, ATooLongNameIsLoggedAndChangesNothing) {
  IntakeTestConsole console;
  console.AddGuest(kPhone, "Sam");
  console.intake.users().SetUserName(EncodeStoredText(kPhone), "name " + std::string(26, 'x'));
  EXPECT_EQ(NameOf(console), "Sam");
  const auto lines = console.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("= SetUserName - "), std::string::npos) << lines[0];
}

// Any f after the keyword gives "Female", and any other text, even "x", gives "Male". The two
// cases with nothing after the keyword leave the column null.
TEST(UserRegistryTest, SetGenderLooksForAnF) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"gender female", "Female"}, {"gender f", "Female"},  {"Gender FEMALE", "Female"}, {"gender male", "Male"},
      {"gender man", "Male"},      {"gender x", "Male"},    {"gender", "(null)"},        {"gender   ", "(null)"},
  };
  for (const Case& c : cases) {
    IntakeTestConsole console;
    console.AddGuest(kPhone);
    console.intake.users().SetGender(EncodeStoredText(kPhone), c.text);
    const Row guest = *console.Guest(kPhone);
    EXPECT_EQ(guest["Gender"].is_null() ? "(null)" : guest["Gender"].as_text(), c.expected) << c.text;
  }
}

TEST(UserRegistryTest, LabelsForEverySender) {
  IntakeTestConsole console;
  UserRegistry& users = console.intake.users();
  console.settings().setup.OperatorName = "DJ Mike";
  console.options().ChatSystemName = "BarChat";
  const std::int64_t unnamed = console.AddGuest("+447700900001");
  // An empty name, unlike a missing one, must come back as it is and without a log line.
  console.AddGuest("+447700900002", "");
  console.db().execute("UPDATE Numbers SET Gender = 'Female' WHERE ID = ?", unnamed);

  EXPECT_EQ(users.Get_UserName(EncodeStoredText("+447700900001")), "USER" + std::to_string(unnamed));
  EXPECT_EQ(users.Get_Gender(EncodeStoredText("+447700900001")), "Female");
  EXPECT_EQ(users.Get_UserName(EncodeStoredText("+447700900002")), "");
  EXPECT_EQ(users.Get_UserName("DJ"), "DJ Mike");
  EXPECT_EQ(users.Get_UserName("ChatSys"), "BarChat");
  EXPECT_EQ(users.Get_Gender("DJ"), "");
  // Checked before the unknown number is tried, so the single line expected below can only come
  // from the two calls that follow.
  EXPECT_TRUE(console.ErrorLogLines().empty());

  EXPECT_EQ(users.Get_UserName(EncodeStoredText("+447700900099")), "");
  EXPECT_EQ(users.Get_Gender(EncodeStoredText("+447700900099")), "");
  const auto lines = console.ErrorLogLines();
  // Two look-ups of an unknown number give one line: Get_UserName reports the missing row and
  // Get_Gender does not.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("= Get_UserName - No guest has this number"), std::string::npos) << lines[0];
}

TEST(UserRegistryTest, RegisterSenderCreatesOrRefreshesTheRow) {
  IntakeTestConsole console;
  UserRegistry& users = console.intake.users();
  // An earlier guest makes the total 2 while the session has 1 new guest, so mixing up the two
  // counters would show.
  console.AddGuest("+447700900009");
  const std::string number = EncodeStoredText(kPhone);
  const WallTime started = console.loop().wall_now();

  users.RegisterSender(number, started);
  Row guest = *console.Guest(kPhone);
  EXPECT_EQ(guest["ScreenName"].as_text(), "USER" + guest["ID"].as_text());
  EXPECT_EQ(guest["Joined"].as_text(), ToDbTime(started));
  EXPECT_EQ(guest["LastUsed"].as_text(), ToDbTime(started));
  EXPECT_EQ(guest["SessionName"].as_text(), console.ctx().session.name);
  EXPECT_FALSE(guest["Banned"].as_bool());
  EXPECT_EQ(console.ctx().counters.SessionNewUsers, 1);
  EXPECT_EQ(console.ctx().counters.UserCount, 2);
  EXPECT_EQ(console.ctx().ui.Label("info"), "Total Users: 2");

  // Moves the clock on by a minute so that Joined and LastUsed can differ: the second call must
  // change only LastUsed and leave the counters and the row count alone.
  console.loop().advance(Millis(60000));
  users.RegisterSender(number, console.loop().wall_now());
  guest = *console.Guest(kPhone);
  EXPECT_EQ(guest["Joined"].as_text(), ToDbTime(started));
  EXPECT_EQ(guest["LastUsed"].as_text(), ToDbTime(console.loop().wall_now()));
  EXPECT_EQ(console.ctx().counters.SessionNewUsers, 1);
  EXPECT_EQ(console.Count("SELECT COUNT(*) FROM Numbers"), 2);
}

}  // namespace
}  // namespace zeb
