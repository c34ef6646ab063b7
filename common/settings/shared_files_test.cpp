/*
 * Checks the search order with throwaway trees, and the lookup of the running program against the
 * test binary itself.
 */
#include "common/settings/shared_files.h"

#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Only the folders are created, not the program: its path is used as text and need not exist.
TEST(SharedFilesTest, AnInstalledTreeIsFoundBesideTheProgramWhereverItWasUnpacked) {
  testing::TempFolder root;
  const fs::path program = root.path() / "usr" / "bin" / "zebconsole";
  fs::create_directories(root.path() / "usr" / "share" / "zeb-variro" / "web");
  fs::create_directories(root.path() / "usr" / "share" / "zeb-variro" / "assets");
  EXPECT_EQ(FindSharedFolder(kSharedWeb, program), root.path() / "usr" / "share" / "zeb-variro" / "web");
  EXPECT_EQ(FindSharedFolder(kSharedAssets, program), root.path() / "usr" / "share" / "zeb-variro" / "assets");
}

// The temporary root has no share folder, so the first place fails and the search moves on to the
// source tree.
TEST(SharedFilesTest, ADeveloperBuildFallsBackToItsSourceTree) {
  testing::TempFolder root;
  const auto assets = FindSharedFolder(kSharedAssets, root.path() / "build" / "bin" / "zebconsole");
  ASSERT_TRUE(assets.has_value());
  EXPECT_TRUE(fs::is_directory(*assets / "Conf" / "Templates")) << *assets;
  EXPECT_EQ(assets->filename(), "assets");
}

// Depends on the test executable's name and must follow if that is renamed.
TEST(SharedFilesTest, TheRunningProgramIsThisTestBinary) {
  EXPECT_EQ(RunningProgram().filename(), "common_tests");
}

}  // namespace
}  // namespace zeb
