/*
 * Tests the update check at three levels: CheckForUpdates with a fake downloader and real files in
 * a temporary folder, CurlDownloader's refusal of other schemes, and the message a started console
 * shows. The fake's body stands for the server's answer, and its urls record what was asked for.
 */
#include "console/core/update_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/files/file_io.h"
#include "common/settings/paths.h"
#include "console/core/testing/core_harness.h"

namespace zeb {
namespace {

using testing::FakeDownloader;

// folder_ must be declared before home_, which is built from its path.
class CheckForUpdatesTest : public ::testing::Test {
 protected:
  testing::TempFolder folder_;
  DataHome home_{folder_.path()};
  FakeDownloader downloader_;
};

TEST_F(CheckForUpdatesTest, ASectionMissingFromTheInstalledListIsAnUpdate) {
  // "update2" is lower case here and "Update2" in the list below, so a comparison that minded case
  // would report an update.
  ReplaceFileAtomically(home_.installed_updates_ini(), "[Update1]\r\nDone=1\r\n[update2]\r\n");
  downloader_.body = "[Update1]\r\nFile=a.zip\r\n[Update2]\r\n";
  EXPECT_FALSE(CheckForUpdates(home_, "https://u.example", downloader_)) << "names compare without case";
  downloader_.body = "[Update1]\r\n[Update2]\r\n[Update3]\r\n";
  EXPECT_TRUE(CheckForUpdates(home_, "https://u.example", downloader_));
  // The setting holds only the server's address; the folder and file name are added to it by the
  // check.
  EXPECT_EQ(downloader_.urls.back(), "https://u.example/v4updates/updatefiles.ini");
}

TEST_F(CheckForUpdatesTest, AFailedDownloadUsesTheOldCopy) {
  ReplaceFileAtomically(home_.update_files_ini(), "[Update9]\r\n");
  // Without a body the fake's download fails, so the list written above must survive and still be
  // compared.
  downloader_.body = std::nullopt;
  EXPECT_TRUE(CheckForUpdates(home_, "https://u.example", downloader_));
  EXPECT_EQ(ReadFileIfExists(home_.update_files_ini()), "[Update9]\r\n");
  std::filesystem::remove(home_.update_files_ini());
  EXPECT_FALSE(CheckForUpdates(home_, "https://u.example", downloader_)) << "no list at all: nothing to say";
}

TEST_F(CheckForUpdatesTest, NoServerNoCheck) {
  // This old list would count as an update if the check went on, so the false below shows that an
  // empty address stops it before the file is read.
  ReplaceFileAtomically(home_.update_files_ini(), "[Update9]\r\n");
  EXPECT_FALSE(CheckForUpdates(home_, "", downloader_));
  EXPECT_TRUE(downloader_.urls.empty());
}

TEST(CurlDownloaderTest, RefusesEverythingButHttps) {
  testing::TempFolder folder;
  CurlDownloader curl(std::chrono::milliseconds(500));
  for (const char* url : {"http://127.0.0.1:1/updatefiles.ini", "file:///etc/passwd", "ftp://x/y"})
    EXPECT_FALSE(curl.Download(url, folder.path() / "out")) << url;
  // A refused address must not leave an empty or partial file either.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
}

TEST(UpdateCheckAtEnablingPauseTest, ShowsTheMessageWhenAnUpdateIsListed) {
  testing::CoreHarness h([](const DataHome& home) {
    testing::WriteDefaultTemplates(home);
    testing::WriteZebConf(home, {{"SETUP", "RunConf", "0"}, {"SETUP", "AutoSession", "1"}, {"SETUP", "ATT", "1"},
                                 {"SETUP", "LastBackup", "07/03/2014"},
                                 {"SETUP", "UpdateServer", "https://updates.example/zeb"}});
  });
  h.downloader.body = "[Update1]\r\n";
  h.Start();
  // The check belongs to the enabling pause, so the loop's clock is moved on by that interval
  // before a message is awaited.
  h.loop().advance(MainWindow::kEnableButtonsInterval);
  ASSERT_TRUE(h.loop().run_until([&] { return !h.Messages().empty(); }));
  EXPECT_EQ(h.Messages().front(), kUpdateAvailableMessage);
}

}  // namespace
}  // namespace zeb
