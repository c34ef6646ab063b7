// The SIM's PIN on real files: kept only once the SIM took it and only when
// asked, in a file no other user can read; a refused PIN is never offered
// again, kept or typed.
#include "console/gsm/sim_pin.h"

#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

class SimPinTest : public ::testing::Test {
 protected:
  fs::path file() const { return SimPin::default_file(folder_.path()); }
  testing::TempFolder folder_;
};

TEST_F(SimPinTest, AnEnteredPinIsKeptPrivatelyOnceTakenAndOnlyWhenAsked) {
  // An older file readable by others is replaced by a private one.
  testing::PutFile(file(), "1111\n");
  fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  SimPin pin(file());
  EXPECT_EQ(pin.ToTry(), "1111");

  pin.Enter("1234", true);
  EXPECT_TRUE(pin.pending());
  EXPECT_EQ(pin.ToTry(), "1234") << "the PIN just entered goes before the kept one";
  pin.Taken("1234");
  EXPECT_FALSE(pin.pending());
  EXPECT_EQ(ReadFileIfExists(file()), "1234\n");
  EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(SimPin(file()).ToTry(), "1234") << "kept across a restart";

  // Entered without "keep it": nothing stays kept.
  pin.Enter("1234", false);
  pin.Taken("1234");
  EXPECT_FALSE(pin.kept());
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(pin.ToTry(), std::nullopt);
}

TEST_F(SimPinTest, ARefusedPinIsNeverOfferedAgainKeptOrTyped) {
  testing::PutFile(file(), "1111\n");
  SimPin pin(file());
  pin.Refused("1111");
  EXPECT_TRUE(pin.last_refused());
  EXPECT_FALSE(pin.kept());
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(pin.ToTry(), std::nullopt);
  EXPECT_THROW(pin.Enter("1111", true), SimPinError);

  pin.Enter("2222", true);
  EXPECT_FALSE(pin.last_refused()) << "a new PIN waits for the SIM's answer";
  pin.Refused("2222");
  EXPECT_EQ(pin.refused_count(), 2);
  EXPECT_EQ(pin.ToTry(), std::nullopt);
  EXPECT_FALSE(fs::exists(file())) << "a refused PIN is not kept, though asked to";
}

TEST_F(SimPinTest, APinEnteredForASimThatIsReadyMeanwhileIsDroppedNotKept) {
  SimPin pin(file());
  pin.Enter("1234", true);
  pin.SimReady();
  EXPECT_FALSE(pin.pending());
  EXPECT_EQ(pin.ToTry(), std::nullopt);
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SimPinTest, APinIsFourToEightDigitsAndAFileWithoutOneKeepsNone) {
  SimPin pin(file());
  for (const char* bad : {"", "123", "123456789", "12a4", " 1234", "12 34"}) {
    EXPECT_THROW(pin.Enter(bad, false), SimPinError) << bad;
  }
  EXPECT_NO_THROW(pin.Enter("1234", false));
  EXPECT_NO_THROW(pin.Enter("12345678", false));
  testing::PutFile(file(), "not a pin\n");
  EXPECT_FALSE(SimPin(file()).kept());
}

}  // namespace
}  // namespace zeb
