// The real zebupdatemanager program against a real HTTPS update server, and
// against a real running zebconsole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "common/console_link/close_token.h"
#include "common/db/database.h"
#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"
#include "updatemanager/testing/child_process.h"
#include "updatemanager/testing/update_site.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::File;
using testing::Folder;
using testing::MakeZip;
using testing::RunProgram;

// The build has to define both macros as the paths of the built programs, since the tests start
// them as child processes.
const std::string kUpdater = ZEB_UPDATER_PROGRAM;
const std::string kConsole = ZEB_CONSOLE_PROGRAM;

class UpdaterProgramTest : public ::testing::Test {
 protected:
  UpdaterProgramTest() { fs::create_directories(home_.conf()); }

  // Makes a key with --keygen, signs the archive with --sign and publishes
  // both; the home is set up to trust the site and the key.
  void PublishWithTheProgram(const std::string& section, const std::string& filename, const std::string& archive) {
    // The key is made once per test: a second call finds the file and goes on with the public_key_
    // of the first.
    const fs::path key = work_.path() / "publisher.key";
    if (!fs::exists(key)) {
      const auto made = RunProgram({kUpdater, "--keygen", key.string()});
      ASSERT_EQ(made.exit_code, 0) << made.err;
      // Keygen prints the public key as its last line. For output ending in
      // "installation:\nKEY\n", the search starts just before the final newline, finds the one
      // ahead of KEY, and leaves "KEY\n"; pop_back then drops the newline.
      public_key_ = made.out.substr(made.out.rfind('\n', made.out.size() - 2) + 1);
      public_key_.pop_back();
    }
    const fs::path file = work_.path() / filename;
    ReplaceFileAtomically(file, archive);
    // The section signed here must be the one put in the list below, because the signature covers
    // the section name as well as the bytes.
    const auto signed_ = RunProgram({kUpdater, "--sign", key.string(), file.string(), section});
    ASSERT_EQ(signed_.exit_code, 0) << signed_.err;
    site_.Put(filename, archive);
    site_.Put(filename + ".sig", *ReadFileIfExists(file.string() + ".sig"));
    site_.PublishList("[" + section + "]\r\nfilename=" + filename + "\r\nupdatemessage=Fresh templates\r\n");
    // The whole settings file is written anew on every call, with extra_setup_ at its end, so a
    // test has to fill extra_setup_ before calling this.
    ReplaceFileAtomically(home_.zebconf_ini(), "[SETUP]\r\nRunConf=0\r\nATT=1\r\nAutoSession=1\r\nUpdateServer=" +
                                                   site_.address() + "\r\nUpdateCAFile=" + site_.ca_file() +
                                                   "\r\nUpdatePublicKey=" + public_key_ + "\r\n" + extra_setup_);
  }
  // The top folder "ZEB/" stands for the data home, so the file is expected at Templates/fresh.htm
  // under the home's conf folder.
  std::string Archive() const { return MakeZip({Folder("ZEB/"), File("ZEB/Conf/Templates/fresh.htm", "<p>new</p>")}); }

  testing::UpdateSite site_;
  testing::TempFolder work_;
  testing::TempFolder folder_;
  // Built from folder_, so it must stay declared after it.
  DataHome home_{folder_.path() / "home"};
  std::string public_key_;
  // More lines for the [SETUP] section, each ending in "\r\n".
  std::string extra_setup_;
};

TEST_F(UpdaterProgramTest, APublisherSignsAndTheInstallationChecksAndInstalls) {
  PublishWithTheProgram("Update1", "u1.zip", Archive());
  EXPECT_EQ(public_key_.size(), 44u);

  // Runs before the install to show that --check just lists: the same update must still be on
  // offer in the next step.
  const auto checked = RunProgram({kUpdater, "--home", home_.root().string(), "--check"});
  EXPECT_EQ(checked.exit_code, 0) << checked.err;
  EXPECT_EQ(checked.out, "Update1 (u1.zip): Fresh templates\n");

  const auto installed = RunProgram({kUpdater, "--home", home_.root().string(), "--install"}, "y\n");
  EXPECT_EQ(installed.exit_code, 0) << installed.err;
  EXPECT_NE(installed.out.find("ZEB Variro Update Manager\nUpdate Manager V4.0.0.1\n"), std::string::npos);
  EXPECT_NE(installed.out.find("Update:Fresh templates\nWould you like to processed? [y/N] "), std::string::npos);
  EXPECT_NE(installed.out.find("Update1 installed\n"), std::string::npos) << installed.out;
  EXPECT_EQ(ReadFileIfExists(home_.conf() / "Templates" / "fresh.htm"), "<p>new</p>");
  // RunProgram captures standard error, so isatty(2) is false in the child and the bars stay off.
  EXPECT_EQ(installed.err, "") << "no bars off a terminal";

  // The site still publishes the same list, so an empty result means that the install was recorded
  // in the home.
  const auto again = RunProgram({kUpdater, "--home", home_.root().string(), "--check"});
  EXPECT_EQ(again.out, "No Updates Required\n");
}

TEST_F(UpdaterProgramTest, ThePublisherCommandsRefuseWhatWouldDoHarm) {
  PublishWithTheProgram("Update1", "u1.zip", Archive());
  const fs::path key = work_.path() / "publisher.key";
  // Read before the second --keygen, so that the comparison shows the file unchanged and not
  // merely present.
  const std::string secret = *ReadFileIfExists(key);
  const auto twice = RunProgram({kUpdater, "--keygen", key.string()});
  EXPECT_EQ(twice.exit_code, 1);
  EXPECT_NE(twice.err.find("never overwritten"), std::string::npos) << twice.err;
  EXPECT_EQ(ReadFileIfExists(key), secret);

  const fs::path evil = work_.path() / "evil.zip";
  // The name begins under the one top folder but climbs out of it with "..", which makes
  // PlanArchive refuse the archive. RunSign plans before it signs, so no .sig file may appear.
  ReplaceFileAtomically(evil, MakeZip({File("ZEB/../evil.txt", "x")}));
  const auto refused = RunProgram({kUpdater, "--sign", key.string(), evil.string(), "Update2"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("not signed"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(evil.string() + ".sig"));

  // --yes belongs to --install, so parsing fails and the program ends with 2 before it does
  // anything with the home.
  const auto usage = RunProgram({kUpdater, "--home", home_.root().string(), "--check", "--yes"});
  EXPECT_EQ(usage.exit_code, 2);
  EXPECT_NE(usage.err.find("usage: zebupdatemanager"), std::string::npos);

  // The page installs without a login: this PC only.
  const auto open = RunProgram({kUpdater, "--home", home_.root().string(), "--listen", "0.0.0.0:8768"});
  // Status 1 and not 2: the command line itself parses, and the refusal comes when the page is to
  // be served.
  EXPECT_EQ(open.exit_code, 1);
  EXPECT_NE(open.err.find("serves this PC only"), std::string::npos) << open.err;
}

TEST_F(UpdaterProgramTest, ARunningConsoleIsClosedFirstAndNeverSwitchesThePcOff) {
  // Install mode with a power-off that would leave a mark.
  const fs::path marker = work_.path() / "powered-off";
  // touch creates the marker if the command ever runs, so a missing marker at the end shows that
  // it did not. It is set ahead of PublishWithTheProgram, which writes it into the settings.
  extra_setup_ = "PowerOffCommand=touch " + marker.string() + "\r\n";
  PublishWithTheProgram("Update1", "u1.zip", Archive());
  fs::create_directories(home_.data());
  // The Database is a temporary and is gone at the end of this statement, before the console
  // process starts on the same file.
  Database(home_.database()).execute_script("UPDATE Setup SET InstallerMode = 1;");

  const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  // Port 0 lets the system pick a free port, so the test cannot clash with another listener. The
  // updater learns the address from the home, not from this test.
  const pid_t console =
      testing::SpawnProgram({kConsole, "--home", home_.root().string(), "--listen", "127.0.0.1:0"}, null_fd, null_fd, null_fd);
  ::close(null_fd);
  // Up once its close token is written.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Polls every 50 ms for at most 30 seconds; the ASSERT after the loop tells a timeout from
  // success.
  while (!ReadCloseToken(home_) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(ReadCloseToken(home_)) << "the console did not come up";

  const auto run = RunProgram({kUpdater, "--home", home_.root().string(), "--install", "--yes"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("ZebConsole has closed\n"), std::string::npos) << run.out << run.err;
  EXPECT_NE(run.out.find("Update1 installed\n"), std::string::npos);
  // Exit code 0 shows that the console ended by itself in the ordinary way.
  EXPECT_EQ(testing::WaitForProgram(console, std::chrono::seconds(30)), 0);
  EXPECT_FALSE(ReadCloseToken(home_));
  EXPECT_FALSE(fs::exists(marker)) << "the update's close never powers off";
}

}  // namespace
}  // namespace zeb
