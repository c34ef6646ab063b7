/*
 * Tests that an unpack either completes or leaves the folder tree exactly as it was. The fixture
 * builds a home with two old files, and Update() an archive that replaces both and adds two more,
 * one in a new folder. The failure tests take a HomeTree snapshot, provoke a refusal, a cancel or
 * a bad archive, and compare the tree afterwards.
 */
#include "updatemanager/engine/safe_unpack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/db/testing/temp_folder.h"
#include "updatemanager/testing/home_tree.h"
#include "updatemanager/testing/zip_builder.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::File;
using testing::Folder;
using testing::HomeTree;
using testing::MakeZip;

// The system refuses the nth rename of the unpack.
class RefusingRename : public UnpackFiles {
 public:
  explicit RefusingRename(int nth) : nth_(nth) {}
  void Rename(const fs::path& from, const fs::path& to) override {
    // The count goes up before the comparison, so nth starts at 1. The throw comes before the real
    // rename, so the refused move never reaches the disk; later calls pass again, which leaves a
    // put-back through this object possible.
    if (++count_ == nth_) throw UnpackError("Cannot put \"" + to.string() + "\" in place: Permission denied");
    UnpackFiles::Rename(from, to);
  }

 private:
  int nth_;
  int count_ = 0;
};

class SafeUnpackTest : public ::testing::Test {
 protected:
  SafeUnpackTest() {
    fs::create_directories(home_ / "Conf");
    ReplaceFileAtomically(home_ / "Conf" / "a.ini", "old a");
    ReplaceFileAtomically(home_ / "Conf" / "b.ini", "old b");
  }
  std::string Update() const {
    return MakeZip({Folder("ZEB/"), File("ZEB/Conf/a.ini", "new a"), File("ZEB/Conf/b.ini", "new b"),
                    File("ZEB/Conf/New Folder/c.htm", "new c"), File("ZEB/d.txt", "new d")});
  }

  testing::TempFolder folder_;
  // Initialised from folder_, so it must stay declared after it.
  fs::path home_ = folder_.path() / "zeb";
};

TEST_F(SafeUnpackTest, EveryEntryLandsInTheProgramFolderWhateverItIsCalled) {
  std::vector<std::string> reported;
  UnpackOptions options;
  // Only the call that completes a file is kept. The four files hold five bytes each, so the
  // overall figure steps by 25.
  options.progress = [&](int overall, const std::string& file, int file_percent) {
    if (file_percent == 100) reported.push_back(file + " " + std::to_string(overall));
    return true;
  };
  UnpackArchive(Update(), home_, options);
  const std::map<std::string, std::string> expected = {
      {"Conf", "<folder>"},        {"Conf/a.ini", "new a"}, {"Conf/b.ini", "new b"}, {"Conf/New Folder", "<folder>"},
      {"Conf/New Folder/c.htm", "new c"}, {"d.txt", "new d"}};
  EXPECT_EQ(HomeTree(home_), expected) << "nothing left beside: no temporary, no replaced file";
  EXPECT_EQ(reported, (std::vector<std::string>{"ZEB/Conf/a.ini 25", "ZEB/Conf/b.ini 50",
                                                "ZEB/Conf/New Folder/c.htm 75", "ZEB/d.txt 100"}));
  struct stat st {};
  ASSERT_EQ(::stat((home_ / "d.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(SafeUnpackTest, ARefusedRenamePutsBackEveryFileAlreadyReplaced) {
  const auto before = HomeTree(home_);
  // Renames: a aside, a in place, b aside, b in place, c in place, d in place.
  for (int nth = 1; nth <= 6; ++nth) {
    // A new object per round restarts the count. With nth 4, a.ini is already replaced and b.ini
    // already moved aside when the new b.ini is refused, so both must come back.
    RefusingRename files(nth);
    UnpackOptions options;
    options.files = &files;
    EXPECT_THROW(UnpackArchive(Update(), home_, options), UnpackError) << nth;
    EXPECT_EQ(HomeTree(home_), before) << "rename " << nth;
  }
}

TEST_F(SafeUnpackTest, ACancelLeavesTheOldFiles) {
  const auto before = HomeTree(home_);
  UnpackOptions options;
  // c.htm is the third file, so a.ini and b.ini have already gone through when the callback
  // returns false.
  options.progress = [](int, const std::string& file, int) { return file != "ZEB/Conf/New Folder/c.htm"; };
  EXPECT_THROW(UnpackArchive(Update(), home_, options), UnpackCancelled);
  EXPECT_EQ(HomeTree(home_), before) << "the new folder is gone again too";
}

TEST_F(SafeUnpackTest, AFolderOfTheInstallationIsNeverReplacedByAFile) {
  const auto before = HomeTree(home_);
  // d.txt is a valid entry placed first, so the comparison below also shows that it did not stay
  // behind.
  EXPECT_THROW(UnpackArchive(MakeZip({File("ZEB/d.txt", "d"), File("ZEB/Conf", "a file")}), home_, {}), UnpackError);
  EXPECT_THROW(UnpackArchive(MakeZip({File("ZEB/Conf/a.ini/x", "x")}), home_, {}), UnpackError)
      << "nor a file by a folder";
  EXPECT_THROW(UnpackArchive("PK not a zip at all", home_, {}), UnpackError);
  EXPECT_EQ(HomeTree(home_), before);
}

TEST_F(SafeUnpackTest, AnUpdateNeverWritesThroughALinkedFolderOfTheHome) {
  const fs::path elsewhere = folder_.path() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, home_ / "Conf" / "Linked");
  const auto before = HomeTree(home_);
  // The entry for a.ini is valid and comes first; it must keep its old text because the later
  // entry passes through the link.
  EXPECT_THROW(UnpackArchive(MakeZip({File("ZEB/Conf/a.ini", "new a"), File("ZEB/Conf/Linked/x.htm", "x")}), home_, {}),
               UnpackError);
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_EQ(HomeTree(home_), before) << "nothing else was changed either";
}

}  // namespace
}  // namespace zeb
