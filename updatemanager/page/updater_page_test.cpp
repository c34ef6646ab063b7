/*
 * Drives UpdaterPage through Start, Check and Answer against a test update site, with a virtual
 * event loop in place of the real one. The check runs on a worker thread, and its effects reach
 * the window only when the loop runs the steps handed over. Each test therefore turns the loop
 * until a condition on the window holds, and then looks at the window, the alerts and the data
 * home.
 */
#include "updatemanager/page/updater_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "common/db/testing/temp_folder.h"
#include "common/console_link/close_token.h"
#include "common/files/file_io.h"
#include "common/loop/virtual_event_loop.h"
#include "updatemanager/engine/update_texts.h"
#include "updatemanager/testing/update_site.h"
#include "updatemanager/testing/zip_builder.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
namespace texts = update_texts;
using testing::File;
using testing::MakeZip;

// The page's window driven as the page drives it, with the check on its
// worker thread against a real HTTPS update site.
class UpdaterPageTest : public ::testing::Test {
 protected:
  // Publishes two archives and a list with one section for each. Update1.zip holds the single
  // entry ZEB/Conf/Update1.txt with the text "Update1", so the tests can tell from the files in
  // conf() which update was installed.
  UpdaterPageTest() {
    fs::create_directories(home_.conf());
    ReplaceFileAtomically(home_.zebconf_ini(), "[SETUP]\r\nATT=1\r\n");
    std::string list;
    for (const char* name : {"Update1", "Update2"}) {
      const std::string file = std::string(name) + ".zip";
      site_.PublishArchive(file, MakeZip({File(std::string("ZEB/Conf/") + name + ".txt", name)}));
      list += std::string("[") + name + "]\r\nfilename=" + file + "\r\nupdatemessage=About " + name + "\r\n";
    }
    site_.PublishList(list);
    manager_ = std::make_shared<UpdateManager>(home_, UpdateManagerOptions{.update_server = site_.address(),
                                                                           .ca_file = site_.ca_file(),
                                                                           .public_key = site_.keys().public_key,
                                                                           .connect_timeout = std::chrono::seconds(5),
                                                                           .stall_timeout = std::chrono::seconds(5)});
    // The highest progress is recorded at each change because the bar is back at 0 once the check
    // has ended, when a test could no longer see that it had moved. The callback reads page_,
    // which is safe to do only after this assignment; the constructor does not call it.
    page_ = std::make_unique<UpdaterPage>(loop_, manager_, ConsoleCloseOptions{}, [this] {
      ++changes_;
      highest_progress_ = std::max(highest_progress_, page_->window().progress);
    });
  }

  const UpdaterWindow& window() const { return page_->window(); }
  // A failed ASSERT returns from this helper only: the test is marked as failed, but its caller
  // goes on with the next line.
  void WaitUntil(const std::function<bool()>& done) { ASSERT_TRUE(loop_.run_until(done)); }
  void WaitForQuestion() {
    WaitUntil([this] { return window().question.has_value(); });
  }
  void WaitUntilIdle() {
    WaitUntil([this] { return !window().busy; });
  }

  testing::UpdateSite site_;
  testing::TempFolder folder_;
  // Built from folder_, so it has to stay declared after it.
  DataHome home_{folder_.path() / "ZebVariro"};
  VirtualEventLoop loop_;
  std::shared_ptr<UpdateManager> manager_;
  // Declared after the site, the folder and the loop, so the page is destroyed first and lets its
  // worker go while they still exist.
  std::unique_ptr<UpdaterPage> page_;
  int changes_ = 0;
  long long highest_progress_ = 0;
};

// Answers Yes to Update1 and No to Update2, so one run shows an installed update, a declined one
// and the list read again after the check.
TEST_F(UpdaterPageTest, TheListIsReadAtStartAndEachQuestionWaitsForThePage) {
  page_->Start();
  // Run sets busy before it returns, so this holds before the loop has turned once.
  EXPECT_TRUE(window().busy);
  WaitUntilIdle();
  ASSERT_EQ(window().list_state, UpdaterWindow::ListState::kRead);
  ASSERT_EQ(window().pending.size(), 2u);
  EXPECT_EQ(window().pending[0].section, "Update1");

  page_->Check(true);
  EXPECT_THROW(page_->Check(true), UpdaterPageRefusal) << "one check at a time";
  WaitForQuestion();
  // A copy, because Answer empties the window's question and the id is needed again below.
  const auto first = *window().question;
  EXPECT_EQ(first.text, std::string(texts::kQuestionPrefix) + "About Update1\n" + std::string(texts::kQuestionSuffix));
  page_->Answer(first.id, true);
  EXPECT_FALSE(window().question.has_value());
  EXPECT_THROW(page_->Answer(first.id, true), UpdaterPageRefusal) << "answered already";

  // The second question comes only after Update1 has been dealt with, so both of its memo lines
  // are there by now.
  WaitUntil([&] { return window().question && window().question->id != first.id; });
  EXPECT_EQ(window().memo[0], std::string(texts::kDownloadingPrefix) + "Update1 (Update1.zip)");
  EXPECT_EQ(window().memo[1], "Update1" + std::string(texts::kInstalledSuffix));
  page_->Answer(window().question->id, false);
  WaitUntilIdle();

  EXPECT_EQ(window().memo.size(), 2u) << "No ends the check without a summary";
  EXPECT_EQ(ReadFileIfExists(home_.conf() / "Update1.txt"), "Update1");
  EXPECT_FALSE(fs::exists(home_.conf() / "Update2.txt"));
  // The worker reads the list again after the check: of the two pending updates only the declined
  // one is left.
  ASSERT_EQ(window().pending.size(), 1u);
  EXPECT_EQ(window().pending[0].section, "Update2");
  EXPECT_EQ(window().progress, 0) << "back at 0 after the check";
  EXPECT_GT(highest_progress_, 0) << "the bar followed the download";
  EXPECT_GT(changes_, 0);
}

TEST_F(UpdaterPageTest, WithTheProgressBarDisabledItStaysAtZero) {
  page_->Check(false);
  WaitForQuestion();
  page_->Answer(window().question->id, true);
  // The two lines are the download and the installation of Update1, so a whole download has passed
  // without moving the bar.
  WaitUntil([this] { return window().memo.size() >= 2; });
  EXPECT_FALSE(window().progress_enabled);
  WaitForQuestion();
  page_->Answer(window().question->id, false);
  WaitUntilIdle();
  // The recorded maximum is tested, since the window's own value would be 0 after the check in
  // either case.
  EXPECT_EQ(highest_progress_, 0);
}

TEST_F(UpdaterPageTest, NothingIsInstalledWhileAConsoleThatWouldNotCloseRuns) {
  // A close file naming a console that cannot be asked: the close fails.
  WriteCloseToken(home_, {.address = "http://192.0.2.1:8765", .token = NewCloseToken()});
  page_->Start();
  WaitUntilIdle();
  EXPECT_NE(page_->alerts().last_text().find(texts::kCloseConsoleSuffix), std::string::npos)
      << page_->alerts().last_text();
  // Run reads the list after its job whatever the job's outcome, so a failed close does not keep
  // the list from the page.
  EXPECT_EQ(window().pending.size(), 2u) << "the list is still shown";

  page_->Check(true);
  WaitUntilIdle();
  EXPECT_FALSE(window().question.has_value());
  EXPECT_TRUE(window().memo.empty());
  // One message from Start and one from Check; the list reads after them are quiet and add none.
  EXPECT_EQ(page_->alerts().size(), 2u);
  EXPECT_FALSE(fs::exists(home_.installed_updates_ini()));
}

TEST_F(UpdaterPageTest, AnUnreachableListIsSaidInTheStatusBarAndAMessageBox) {
  // Nothing listens on port 1.
  manager_ = std::make_shared<UpdateManager>(home_, UpdateManagerOptions{.update_server = "https://127.0.0.1:1/",
                                                                         .public_key = site_.keys().public_key,
                                                                         .connect_timeout = std::chrono::seconds(5)});
  // Replaces the fixture's page, which shares ownership of the earlier manager and so could
  // outlast the assignment to manager_ above.
  page_ = std::make_unique<UpdaterPage>(loop_, manager_, ConsoleCloseOptions{}, [] {});
  page_->Check(true);
  WaitUntilIdle();
  EXPECT_EQ(page_->alerts().last_text(), texts::kListFailed);
  EXPECT_FALSE(window().status.empty());
  EXPECT_NE(window().status, texts::kListFailed) << "the status bar keeps the failure's own text";
  EXPECT_EQ(window().list_state, UpdaterWindow::ListState::kFailed);
  EXPECT_EQ(page_->alerts().size(), 1u) << "the list read afterwards says it only in the status bar";
}

}  // namespace
}  // namespace zeb
