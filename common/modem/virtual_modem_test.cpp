/*
 * Exercises VirtualModemFolder against a real scratch directory, checking both the return values
 * and the files on disk. Incoming messages go through put_incoming_sms, which answers with a store
 * number and a location per part; stored_part_count and stored_parts then read the same folder
 * back. The fixture gives each test an empty home, so no test depends on files from another.
 */
#include "common/modem/virtual_modem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace zeb {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

class VirtualModemFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal below clears what a run that died before TearDown may have left under the same id.
    home_ = fs::temp_directory_path() / ("zeb-virtual-modem-" + std::to_string(::getpid()));
    fs::remove_all(home_);
  }
  void TearDown() override { fs::remove_all(home_); }
  fs::path home_;
};

TEST_F(VirtualModemFolderTest, LivesUnderTheDataHome) {
  EXPECT_EQ(VirtualModemFolder::default_root(home_), home_ / "Data" / "virtual-modem");
}

TEST_F(VirtualModemFolderTest, PrepareCreatesTheDummyPhonesStores) {
  VirtualModemFolder folder(VirtualModemFolder::default_root(home_));
  folder.prepare();
  folder.prepare();  // a second time changes nothing
  for (const char* store : {"sms/1", "sms/2", "sms/3", "sms/4", "sms/5", "sent"}) {
    EXPECT_TRUE(fs::is_directory(folder.root() / store)) << store;
  }
  EXPECT_EQ(folder.stored_part_count("SM"), 0);
  EXPECT_TRUE(folder.sent_messages().empty());
}

TEST_F(VirtualModemFolderTest, StoresEachPartInTheChosenInbox) {
  VirtualModemFolder folder(home_ / "phone");
  WallTime time = sys_days(2024y / May / 1) + 20h;
  auto sim = folder.put_incoming_sms("+441", "hi", "SM", time);
  auto device = folder.put_incoming_sms("+442", std::string(300, 'x'), "ME", time);
  EXPECT_EQ(sim, (std::vector<SmsLocation>{{1, 10001}}));
  // 300 characters exceed one SMS, so two parts are stored. A location is the store number times
  // 10000 plus the place: store 3, place 2 gives 30002, kept in the file sms/3/2.
  EXPECT_EQ(device, (std::vector<SmsLocation>{{3, 30001}, {3, 30002}}));
  EXPECT_TRUE(fs::is_regular_file(folder.root() / "sms" / "3" / "2"));
  EXPECT_EQ(folder.stored_part_count("SM"), 1);
  EXPECT_EQ(folder.stored_part_count("ME"), 2);
}

// A store of 9,999 places where all but `free` are taken.
void fill_all_but(const fs::path& store, const std::vector<int>& free) {
  fs::create_directories(store);
  // Places run from 1 to 9999. Empty files are enough, since a place counts as taken by its file
  // name.
  for (int n = 1; n < 10000; ++n)
    if (std::find(free.begin(), free.end(), n) == free.end()) std::ofstream(store / std::to_string(n));
}

TEST_F(VirtualModemFolderTest, UsesFreedPlacesAgainOnceTheTopIsReached) {
  VirtualModemFolder folder(home_ / "phone");
  folder.prepare();
  const fs::path sim = folder.root() / "sms" / "1";
  fill_all_but(sim, {9999});
  EXPECT_EQ(folder.put_incoming_sms("+441", "the last place", "SM", WallTime{}),
            (std::vector<SmsLocation>{{1, 19999}}));
  fs::remove(sim / "7");
  fs::remove(sim / "8");
  // With 7 and 8 both free the lowest is used, 10000 + 7, which leaves 8 as the only free place
  // for the steps below.
  EXPECT_EQ(folder.put_incoming_sms("+441", "a freed place", "SM", WallTime{}), (std::vector<SmsLocation>{{1, 10007}}));
  // Two parts, one place: none of it goes in.
  EXPECT_THROW(folder.put_incoming_sms("+441", std::string(300, 'x'), "SM", WallTime{}), VirtualModemFull);
  // 9,999 places less the free place 8: the refused message did not leave its first part behind.
  EXPECT_EQ(folder.stored_part_count("SM"), 9998);
  EXPECT_EQ(folder.put_incoming_sms("+441", "fits", "SM", WallTime{}), (std::vector<SmsLocation>{{1, 10008}}));
  EXPECT_THROW(folder.put_incoming_sms("+441", "full", "SM", WallTime{}), VirtualModemFull);
  // Neither the stored nor the refused messages may leave anything here. The folder itself has to
  // exist, because is_empty throws on a missing path.
  EXPECT_TRUE(fs::is_empty(folder.root() / "writing"));
}

TEST_F(VirtualModemFolderTest, ListsWhereTheStoresHoldParts) {
  VirtualModemFolder folder(home_ / "phone");
  EXPECT_EQ(folder.stored_parts(), std::vector<SmsLocation>{}) << "not made yet";
  folder.prepare();
  // A name that is not a number is no part and must not show up in the list.
  std::ofstream(folder.root() / "sms" / "1" / "notes.txt");
  std::ofstream(folder.root() / "sms" / "5" / "12");
  folder.put_incoming_sms("+441", std::string(300, 'x'), "ME", WallTime{});
  folder.put_incoming_sms("+441", "hi", "SM", WallTime{});
  // Here a location is the bare place, 1 rather than 10001. The order is by store and then place,
  // although the ME message went in before the SM one.
  EXPECT_EQ(folder.stored_parts(), (std::vector<SmsLocation>{{1, 1}, {3, 1}, {3, 2}, {5, 12}}));
}

TEST_F(VirtualModemFolderTest, RefusesAnUnknownMemory) {
  VirtualModemFolder folder(home_ / "phone");
  EXPECT_THROW(folder.put_incoming_sms("+441", "hi", "XX", WallTime{}), std::invalid_argument);
  // Memory names are matched with regard to case, so "sm" is refused even though "SM" is known.
  EXPECT_THROW(folder.stored_part_count("sm"), std::invalid_argument);
}

}  // namespace
}  // namespace zeb
