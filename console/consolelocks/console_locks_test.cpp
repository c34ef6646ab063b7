#include "console/consolelocks/console_locks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/ini/ini_file.h"
#include "console/consolelocks/password_hash.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

// Two hashes of one password have to differ, so comparing stored strings says nothing about the
// passwords; StoredPasswordMatches has to do it.
TEST(PasswordHashTest, HashesAreSaltedAndVerify) {
  const std::string a = HashPassword("s3cret");
  const std::string b = HashPassword("s3cret");
  EXPECT_NE(a, b) << "salted";
  EXPECT_TRUE(IsPasswordHash(a));
  EXPECT_EQ(a.find("s3cret"), std::string::npos);
  EXPECT_TRUE(StoredPasswordMatches(a, "s3cret"));
  EXPECT_FALSE(StoredPasswordMatches(a, "s3cret "));
  EXPECT_FALSE(StoredPasswordMatches(a, ""));
}

// The older encoding is told apart by not being a password hash, yet it still has to match, so a
// row holding one keeps working until the password is changed.
TEST(PasswordHashTest, LegacyValuesAreAcceptedByTheirEncoding) {
  const std::string legacy = LegacyEncodedPassword("bar2014");
  EXPECT_FALSE(IsPasswordHash(legacy));
  EXPECT_EQ(legacy.find("bar2014"), std::string::npos);
  EXPECT_TRUE(StoredPasswordMatches(legacy, "bar2014"));
  EXPECT_FALSE(StoredPasswordMatches(legacy, "bar2015"));
  // One character short of the full encoding must fail, which catches a comparison that stops at
  // the shorter length.
  EXPECT_FALSE(StoredPasswordMatches(legacy.substr(0, legacy.size() - 1), "bar2014"));
  EXPECT_FALSE(StoredPasswordMatches("", "")) << "no password set matches nothing";
}

TEST(PasswordHashTest, TheBuiltInMasterPasswordIsKeptOnlyAsAHash) {
  EXPECT_TRUE(IsPasswordHash(kDefaultMasterPasswordHash));
  EXPECT_TRUE(StoredPasswordMatches(kDefaultMasterPasswordHash, "KV7Lantro"));
  EXPECT_FALSE(StoredPasswordMatches(kDefaultMasterPasswordHash, "kv7lantro"));
}

class ConsoleLocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager password from an earlier installation, the system one hashed.
    console_.db().execute("UPDATE Setup SET ManagersPassword = ?, SystemPassword = ?",
                          LegacyEncodedPassword("mgr"), HashPassword("sys"));
    // The UPDATE went straight to the table while Accepts reads the options, so they are loaded
    // again here; without this the locks would not see the two passwords.
    console_.options() = LoadSetupOptions(console_.db());
    locks_.LoadMasterPassword();
  }
  testing::TestConsole console_;
  ConsoleLocks locks_{console_.ctx()};
};

TEST_F(ConsoleLocksTest, WhoIsAcceptedAtWhichPrompt) {
  struct Case {
    PromptPurpose purpose;
    bool manager_slideshow_access;
    const char* typed;
    bool accepted;
    TypedAt at = TypedAt::kThisPc;
  };
  const Case cases[] = {
      {PromptPurpose::kManagersPanel, false, "mgr", true},
      {PromptPurpose::kManagersPanel, false, "sys", true},
      {PromptPurpose::kManagersPanel, false, "KV7Lantro", true},
      {PromptPurpose::kManagersPanel, false, "wrong", false},
      {PromptPurpose::kSystemPanel, false, "sys", true},
      {PromptPurpose::kSystemPanel, false, "mgr", false},
      {PromptPurpose::kSystemPanel, false, "KV7Lantro", true},
      {PromptPurpose::kSlideShowLock, false, "mgr", false},
      {PromptPurpose::kSlideShowLock, false, "sys", true},
      {PromptPurpose::kSlideShowLock, true, "mgr", true},
      {PromptPurpose::kSlideShowLock, true, "sys", false},
      {PromptPurpose::kSlideShowLock, true, "KV7Lantro", true},
      {PromptPurpose::kSetup, false, "KV7Lantro", false},
      // From another device the master password opens nothing.
      {PromptPurpose::kManagersPanel, false, "KV7Lantro", false, TypedAt::kElsewhere},
      {PromptPurpose::kSystemPanel, false, "KV7Lantro", false, TypedAt::kElsewhere},
      {PromptPurpose::kSlideShowLock, true, "KV7Lantro", false, TypedAt::kElsewhere},
      {PromptPurpose::kManagersPanel, false, "mgr", true, TypedAt::kElsewhere},
      {PromptPurpose::kSystemPanel, false, "sys", true, TypedAt::kElsewhere},
  };
  for (const Case& c : cases) {
    console_.options().ManagerSlideShowAccess = c.manager_slideshow_access;
    EXPECT_EQ(locks_.Accepts(c.purpose, c.typed, c.at), c.accepted)
        << PromptPurposeName(c.purpose) << " " << c.manager_slideshow_access << " " << c.typed << " "
        << (c.at == TypedAt::kThisPc ? "at the PC" : "elsewhere");
  }
}

TEST_F(ConsoleLocksTest, ChangingAPasswordStoresAHashAndTakesEffectAtOnce) {
  locks_.ChangePassword(OperatorPassword::kManager, "newmgr", "newmgr");
  const std::string stored = console_.db().query_one("SELECT ManagersPassword FROM Setup")->at(0).as_text();
  EXPECT_TRUE(IsPasswordHash(stored)) << "the legacy value is replaced";
  EXPECT_TRUE(locks_.Accepts(PromptPurpose::kManagersPanel, "newmgr", TypedAt::kThisPc));
  EXPECT_FALSE(locks_.Accepts(PromptPurpose::kManagersPanel, "mgr", TypedAt::kThisPc));

  locks_.ChangePassword(OperatorPassword::kSystem, "newsys", "newsys");
  EXPECT_TRUE(locks_.Accepts(PromptPurpose::kSystemPanel, "newsys", TypedAt::kThisPc));
  EXPECT_FALSE(locks_.Accepts(PromptPurpose::kSystemPanel, "sys", TypedAt::kThisPc));
}

TEST_F(ConsoleLocksTest, RefusedChangesStoreNothing) {
  struct Case {
    const char *typed, *confirmed;
    std::string_view message;
  };
  for (const Case& c : {Case{"a", "b", kPasswordsDoNotMatch}, Case{"", "", kMustAddPassword},
                        Case{"", "b", kMustAddPassword}, Case{"a", "", kPleaseConfirmPassword}}) {
    try {
      locks_.ChangePassword(OperatorPassword::kSystem, c.typed, c.confirmed);
      ADD_FAILURE() << "accepted " << c.typed << "/" << c.confirmed;
    } catch (const Refusal& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  EXPECT_TRUE(locks_.Accepts(PromptPurpose::kSystemPanel, "sys", TypedAt::kThisPc));
}

TEST_F(ConsoleLocksTest, MasterPasswordIsASettingHeldAsAHash) {
  IniFile zebconf(console_.home().zebconf_ini());
  zebconf.write("SETUP", "MasterPassword", HashPassword("venue-master"));
  locks_.LoadMasterPassword();
  EXPECT_TRUE(locks_.Accepts(PromptPurpose::kSystemPanel, "venue-master", TypedAt::kThisPc));
  EXPECT_FALSE(locks_.Accepts(PromptPurpose::kSystemPanel, "venue-master", TypedAt::kElsewhere));
  EXPECT_FALSE(locks_.Accepts(PromptPurpose::kSystemPanel, "KV7Lantro", TypedAt::kThisPc));

  // A clear-text value is not taken as a password.
  zebconf.write("SETUP", "MasterPassword", "plaintext");
  locks_.LoadMasterPassword();
  EXPECT_FALSE(locks_.Accepts(PromptPurpose::kSystemPanel, "plaintext", TypedAt::kThisPc));
  EXPECT_TRUE(locks_.Accepts(PromptPurpose::kSystemPanel, "KV7Lantro", TypedAt::kThisPc));
  const auto log = console_.ErrorLogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].find("plaintext"), std::string::npos) << "the value is never logged";
}

TEST_F(ConsoleLocksTest, SlideShowLockStoresTheStateOnlyWhenAccepted) {
  std::vector<bool> told;
  locks_.on_slide_show_lock = [&](bool locked) { told.push_back(locked); };
  EXPECT_FALSE(locks_.SetSlideShowLock("mgr", true, TypedAt::kThisPc));
  EXPECT_FALSE(console_.options().SlideShowLocked);
  EXPECT_FALSE(console_.db().query_one("SELECT SlideShowLocked FROM Setup")->at(0).as_bool());
  EXPECT_TRUE(told.empty());

  EXPECT_TRUE(locks_.SetSlideShowLock("sys", true, TypedAt::kThisPc));
  EXPECT_TRUE(console_.options().SlideShowLocked);
  EXPECT_TRUE(console_.db().query_one("SELECT SlideShowLocked FROM Setup")->at(0).as_bool());
  EXPECT_EQ(told, std::vector<bool>{true});
}

TEST_F(ConsoleLocksTest, InstallModeFlagIsStored) {
  locks_.SetInstallerMode(true);
  EXPECT_TRUE(console_.db().query_one("SELECT InstallerMode FROM Setup")->at(0).as_bool());
  EXPECT_TRUE(console_.options().InstallerMode);
  EXPECT_TRUE(locks_.CheckLogin("sys", TypedAt::kThisPc));
  EXPECT_TRUE(locks_.CheckLogin("mgr", TypedAt::kThisPc));
  EXPECT_FALSE(locks_.CheckLogin("", TypedAt::kThisPc));
  EXPECT_FALSE(locks_.CheckLogin("KV7Lantro", TypedAt::kElsewhere));
}

// A fresh install: neither password is stored.
class FirstPasswordsTest : public ::testing::Test {
 protected:
  // Writes no passwords, so both columns and both options stay empty, as the test console creates
  // them.
  void SetUp() override { locks_.LoadMasterPassword(); }
  std::string Stored(const char* column) {
    return console_.db().query_one(std::string("SELECT ") + column + " FROM Setup")->at(0).as_text();
  }
  testing::TestConsole console_;
  ConsoleLocks locks_{console_.ctx()};
};

TEST_F(FirstPasswordsTest, RefusedPairsStoreNeither) {
  ASSERT_TRUE(locks_.PasswordsNeeded());
  struct Case {
    const char *system, *system_confirmed, *manager, *manager_confirmed;
    OperatorPassword which;
    std::string_view message;
  };
  // In the last two rows the system pair is good and only the manager pair fails, which is where a
  // write between the two checks would leave one password stored.
  const Case cases[] = {
      {"sys", "syz", "mgr", "mgr", OperatorPassword::kSystem, kPasswordsDoNotMatch},
      {"", "", "mgr", "mgr", OperatorPassword::kSystem, kMustAddPassword},
      {"sys", "sys", "mgr", "", OperatorPassword::kManager, kPleaseConfirmPassword},
      {"sys", "sys", "mgr", "MGR", OperatorPassword::kManager, kPasswordsDoNotMatch},
  };
  for (const Case& c : cases) {
    try {
      locks_.SetFirstPasswords(c.system, c.system_confirmed, c.manager, c.manager_confirmed);
      ADD_FAILURE() << "accepted " << c.system << "/" << c.manager;
    } catch (const FirstPasswordError& e) {
      EXPECT_EQ(e.what(), c.message) << c.system << "/" << c.manager;
      EXPECT_EQ(e.which, c.which) << c.system << "/" << c.manager;
    }
  }
  EXPECT_EQ(Stored("SystemPassword"), "");
  EXPECT_EQ(Stored("ManagersPassword"), "");
  EXPECT_TRUE(locks_.PasswordsNeeded());
}

TEST_F(FirstPasswordsTest, BothAreStoredAsHashesAndTheMasterPasswordStays) {
  locks_.SetFirstPasswords("sys-1", "sys-1", "mgr-1", "mgr-1");
  EXPECT_FALSE(locks_.PasswordsNeeded());
  EXPECT_TRUE(IsPasswordHash(Stored("SystemPassword")));
  EXPECT_TRUE(IsPasswordHash(Stored("ManagersPassword")));
  EXPECT_TRUE(locks_.Accepts(PromptPurpose::kSystemPanel, "sys-1", TypedAt::kThisPc));
  EXPECT_FALSE(locks_.Accepts(PromptPurpose::kSystemPanel, "mgr-1", TypedAt::kThisPc));
  EXPECT_TRUE(locks_.Accepts(PromptPurpose::kManagersPanel, "mgr-1", TypedAt::kThisPc));
  EXPECT_TRUE(locks_.Accepts(PromptPurpose::kSystemPanel, "KV7Lantro", TypedAt::kThisPc));

  // Set once: afterwards only "Change Password" changes them.
  EXPECT_THROW(locks_.SetFirstPasswords("x", "x", "y", "y"), std::logic_error);
  EXPECT_TRUE(locks_.Accepts(PromptPurpose::kSystemPanel, "sys-1", TypedAt::kThisPc));
}

// ChangePassword does not ask PasswordsNeeded, so it works on a fresh install too, and one filled
// option is enough to end that state.
TEST_F(FirstPasswordsTest, OneStoredPasswordIsNoFreshInstall) {
  locks_.ChangePassword(OperatorPassword::kSystem, "sys", "sys");
  EXPECT_FALSE(locks_.PasswordsNeeded());
}

}  // namespace
}  // namespace zeb
