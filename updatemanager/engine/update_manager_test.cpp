/*
 * Runs the update engine from the published list to the files in a temporary data home, against a
 * signed update site shared by the suite. A test publishes archives and a list, lets a manager
 * check them, then compares the summary, what the recording view was shown and the files on disk.
 * Between two calls of the fixture's Check() the installed list survives only in the home's files,
 * because each call builds a new manager. The view keeps its records until a test resets it, so
 * tests that compare a later check in full assign it afresh first.
 */
#include "updatemanager/engine/update_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/db/testing/temp_folder.h"
#include "common/settings/settings.h"
#include "common/text/date_format.h"
#include "updatemanager/engine/update_texts.h"
#include "updatemanager/testing/home_tree.h"
#include "updatemanager/testing/update_site.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
namespace texts = update_texts;
using testing::File;
using testing::Folder;
using testing::HomeTree;
using testing::Link;
using testing::MakeZip;

// Records what the window would show; answers the questions from a script
// (Yes once the script runs out).
class RecordingView : public UpdaterView {
 public:
  void ClearMemo() override { memo.clear(); }
  void AddMemoLine(const std::string& line) override { memo.push_back(line); }
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  // The question is recorded before the answer is chosen. Answers are used up from the front: with
  // {true, false} the first question gets Yes, the second No, and a third would get Yes again.
  bool Confirm(const std::string& question) override {
    questions.push_back(question);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  // Keeps the highest position, so smaller transfers made before or after the archive do not hide
  // how far the archive's download came.
  void SetProgress(long long position, long long) override { highest_progress = std::max(highest_progress, position); }
  void ShowUnpacking(bool shown) override { unpacking = shown; }
  // The hook runs in the middle of an unpack, which lets a test act at a chosen archive entry.
  void SetUnpackProgress(int, const std::string& file, int) override {
    if (on_unpack) on_unpack(file);
  }

  std::vector<std::string> memo, statuses, messages, questions;
  std::vector<bool> answers;
  long long highest_progress = 0;
  // Holds the last value shown, so false after a failed update means the window was hidden on that
  // path too.
  bool unpacking = false;
  // Assigning a fresh view drops this hook along with the records.
  std::function<void(const std::string& file)> on_unpack;
};

std::string Question(const std::string& message) {
  return std::string(texts::kQuestionPrefix) + message + "\n" + std::string(texts::kQuestionSuffix);
}

// An update writing Conf/keep.txt and a template of its own.
std::string Archive(const std::string& tag) {
  // Every archive made here writes the same keep.txt, so its text tells which update was unpacked
  // last, while the template named after the tag tells whether that update was unpacked at all.
  return MakeZip({Folder("ZEB/"), File("ZEB/Conf/keep.txt", "new from " + tag),
                  File("ZEB/Conf/Templates/" + tag + ".htm", "<p>" + tag + "</p>")});
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder, home and
// view; the site alone is shared.
class UpdateManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { site_ = new testing::UpdateSite; }
  static void TearDownTestSuite() {
    delete site_;
    site_ = nullptr;
  }

  // The home starts with the terms accepted and an old keep.txt, so both a reset of ATT and an
  // overwritten file can be seen.
  UpdateManagerTest() {
    fs::create_directories(home_.conf());
    ReplaceFileAtomically(home_.zebconf_ini(), "[SETUP]\r\nATT=1\r\n");
    ReplaceFileAtomically(home_.conf() / "keep.txt", "old");
  }

  // The fixed clock makes the recorded dates exact: this time is written as "07 Mar 24 - 21:05:09
  // ". Fields not named here keep their defaults, so the progress bar is on and the real file
  // system calls are used.
  UpdateManagerOptions Options() const {
    return {.update_server = site_->address(),
            .ca_file = site_->ca_file(),
            .public_key = site_->keys().public_key,
            .connect_timeout = std::chrono::seconds(5),
            .stall_timeout = std::chrono::seconds(5),
            .now = [] { return MakeLocalTime(2024, 3, 7, 21, 5, 9); }};
  }
  // Start() must come first, as it reads the installed list from disk. Close() deletes the
  // downloaded update list, which is why a folder tree taken before a failed check can equal the
  // one taken after it.
  UpdateManager::CheckSummary Check(const UpdateManagerOptions& options) {
    UpdateManager manager(home_, options);
    manager.Start();
    const auto summary = manager.Check(view_);
    manager.Close();
    return summary;
  }
  UpdateManager::CheckSummary Check() { return Check(Options()); }

  // Publishes each (section, archive name, message, rt) with a signed archive.
  struct Listed {
    std::string section, filename, message;
    bool rt = false;
  };
  // Sections are written in the order given, so a test can publish a list out of order.
  // {"Update2", "u2.zip", "New terms", true} becomes "[Update2]", "filename=u2.zip",
  // "updatemessage=New terms" and "rt=1", each ending in CRLF.
  static void PublishSigned(const std::vector<Listed>& updates) {
    std::string list;
    for (const auto& u : updates) {
      list += "[" + u.section + "]\r\nfilename=" + u.filename + "\r\nupdatemessage=" + u.message + "\r\nrt=" +
              (u.rt ? "1" : "0") + "\r\n";
      site_->PublishArchive(u.filename, Archive(u.section));
    }
    site_->PublishList(list);
  }
  // A file that does not exist reads as "", the same as an empty one, so "nothing recorded" needs
  // one comparison.
  std::string Installed() const { return ReadFileIfExists(home_.installed_updates_ini()).value_or(""); }
  bool TermsAccepted() const { return ReadSetting(IniFile(home_.zebconf_ini()), setting::ATT); }

  static testing::UpdateSite* site_;
  testing::TempFolder folder_;
  // The home lies one level below the temporary folder, so a tree of that folder also shows files
  // written beside the home. folder_ must be declared before it, because members are initialized
  // in that order.
  DataHome home_{folder_.path() / "ZebVariro"};
  RecordingView view_;
};
testing::UpdateSite* UpdateManagerTest::site_ = nullptr;

TEST_F(UpdateManagerTest, AnEmptyInstalledListOffersEveryUpdateInOrder) {
  // The list is out of order and mixes cases. The questions must still come as 1, 2, 3, which a
  // plain byte comparison would not give: "update1" would sort after "Update3", since 'u' is above
  // 'U'.
  PublishSigned({{"Update3", "u3.zip", "Third"}, {"update1", "u1.zip", "First"}, {"Update2", "u2.zip", "Second"}});
  const auto summary = Check();
  EXPECT_EQ(summary.installed, 3);
  EXPECT_EQ(view_.questions, (std::vector<std::string>{Question("First"), Question("Second"), Question("Third")}));
  EXPECT_EQ(view_.memo, (std::vector<std::string>{
                            "Downloading Update: update1 (u1.zip)", "update1 installed",
                            "Downloading Update: Update2 (u2.zip)", "Update2 installed",
                            "Downloading Update: Update3 (u3.zip)", "Update3 installed"}));
  // Sections keep the spelling of the list and stand in the order of installation. The two spaces
  // after the time belong to the date format.
  EXPECT_EQ(Installed(),
            "[update1]\r\nDate=07 Mar 24 - 21:05:09  \r\n[Update2]\r\nDate=07 Mar 24 - 21:05:09  \r\n"
            "[Update3]\r\nDate=07 Mar 24 - 21:05:09  \r\n");
  EXPECT_EQ(ReadFileIfExists(home_.conf() / "keep.txt"), "new from Update3");
  for (const char* tag : {"update1", "Update2", "Update3"})
    EXPECT_TRUE(fs::exists(home_.conf() / "Templates" / (std::string(tag) + ".htm"))) << tag;
  EXPECT_FALSE(fs::exists(home_.update_files_ini())) << "the list is gone when the program closes";
  EXPECT_TRUE(view_.messages.empty());

  // The next check finds them all installed.
  view_ = {};
  Check();
  EXPECT_TRUE(view_.questions.empty());
  EXPECT_EQ(view_.memo, std::vector<std::string>{"No Updates Required"});
}

TEST_F(UpdateManagerTest, NoOnTheSecondOfThreeEndsTheCheck) {
  PublishSigned({{"Update1", "u1.zip", "First"}, {"Update2", "u2.zip", "Second"}, {"Update3", "u3.zip", "Third"}});
  // The script ends after the No, and a third question would be answered Yes and recorded. That
  // the questions stop at two therefore shows the check itself ended.
  view_.answers = {true, false};
  const auto summary = Check();
  EXPECT_TRUE(summary.declined);
  EXPECT_EQ(view_.questions, (std::vector<std::string>{Question("First"), Question("Second")}));
  EXPECT_EQ(view_.memo, (std::vector<std::string>{"Downloading Update: Update1 (u1.zip)", "Update1 installed"}))
      << "no summary";
  EXPECT_EQ(Installed(), "[Update1]\r\nDate=07 Mar 24 - 21:05:09  \r\n");
  EXPECT_FALSE(fs::exists(home_.conf() / "Templates" / "Update2.htm"));
}

TEST_F(UpdateManagerTest, AnInstalledUpdateIsSkippedWithoutAQuestion) {
  // The section differs from the listed "Update1" in case, and its date is no real date; the
  // update must count as installed by its name regardless.
  ReplaceFileAtomically(home_.installed_updates_ini(), "[UPDATE1]\r\nDate=long ago\r\n");
  PublishSigned({{"Update1", "u1.zip", "First"}, {"Update2", "u2.zip", "Second"}});
  Check();
  EXPECT_EQ(view_.questions, std::vector<std::string>{Question("Second")});
  EXPECT_FALSE(fs::exists(home_.conf() / "Templates" / "Update1.htm"));
}

TEST_F(UpdateManagerTest, RtResetsTheTermsSoTheConsoleAsksAgain) {
  // An update with rt=0 comes first to show that installing alone leaves ATT at 1. In the second
  // check Update1 is already recorded, so the reset can come only from Update2.
  PublishSigned({{"Update1", "u1.zip", "Plain", false}});
  Check();
  EXPECT_TRUE(TermsAccepted());
  PublishSigned({{"Update1", "u1.zip", "Plain", false}, {"Update2", "u2.zip", "New terms", true}});
  Check();
  EXPECT_FALSE(TermsAccepted());
  EXPECT_EQ(ReadFileIfExists(home_.zebconf_ini()), "[SETUP]\r\nATT=0\r\n");
}

TEST_F(UpdateManagerTest, ARefusedUpdateWritesNothingAndIsOfferedAgain) {
  const std::string good = Archive("bad");
  std::string tampered = good;
  // One flipped bit leaves the length unchanged, so the size cannot give the change away.
  tampered[tampered.size() / 2] ^= 0x01;
  const SigningKeyPair stranger = GenerateSigningKeys();
  const struct {
    const char* name;
    std::function<void(const std::string& file)> publish;
    const char* said;  // part of the status text
  } cases[] = {
      {"unsigned", [&](const std::string& f) { site_->PublishArchive(f, good, false); }, "No signature"},
      {"tampered",
       [&](const std::string& f) {
         // The order matters: publishing first puts up the signature of the good bytes, then the
         // archive alone is replaced under it.
         site_->PublishArchive(f, good);
         site_->Put(f, tampered);
       },
       "signature does not match"},
      {"signed by another key",
       [&](const std::string& f) {
         site_->Put(f, good);
         // The name and the bytes are right; the key is the one thing that differs from a valid
         // signature.
         site_->Put(f + ".sig", SignUpdate("Update1", good, stranger.secret_key));
       },
       "signature does not match"},
      {"signed the old way, the archive alone",
       [&](const std::string& f) {
         site_->Put(f, good);
         // Made with the site's own key but over the archive alone, so nothing in it ties the
         // archive to an update's name.
         site_->Put(f + ".sig", SignDetached(good, site_->keys().secret_key) + "\n");
       },
       "signature does not match"},
      {"an old archive listed again under a new name",
       [&](const std::string& f) {
         site_->Put(f, good);
         // The key and the bytes are right, but the signature names Update0 while the list offers
         // the archive as Update1.
         site_->Put(f + ".sig", SignUpdate("Update0", good, site_->keys().secret_key));
       },
       "is signed for the update \"Update0\", not for \"Update1\""},
      {"a ../ entry",
       [&](const std::string& f) {
         // A harmless entry comes before the bad one, so the unchanged tree shows that earlier
         // entries are not left behind when a later one is refused.
         site_->PublishArchive(f, MakeZip({File("ZEB/Conf/keep.txt", "new"), File("ZEB/../evil.txt", "evil")}));
       },
       "leaves the program folder"},
      {"a link pointing outside",
       [&](const std::string& f) {
         // The last entry lies below the link, so following the link while unpacking would lead
         // out of the home.
         site_->PublishArchive(f, MakeZip({File("ZEB/Conf/keep.txt", "new"), Link("ZEB/Conf/passwd", "/etc/passwd"),
                                           File("ZEB/Conf/passwd/x", "through the link")}));
       },
       "is a link"},
      {"no archive at all", [&](const std::string& f) { site_->PublishArchive(f, "PK\x03\x04 not a zip"); },
       "cannot be read"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own name, refused1.zip to refused8.zip, so no signature from an earlier
    // case can be found for a later archive.
    const std::string filename = "refused" + std::to_string(++n) + ".zip";
    c.publish(filename);
    site_->PublishList("[Update1]\r\nfilename=" + filename + "\r\nupdatemessage=Bad\r\n");
    const auto before = HomeTree(folder_.path());
    view_ = {};
    const auto summary = Check();
    EXPECT_EQ(summary.failed, 1) << c.name;
    EXPECT_EQ(HomeTree(folder_.path()), before) << c.name;
    // The message box has the same general text in every case; the reason stands in the single
    // status text checked below.
    EXPECT_EQ(view_.messages, std::vector<std::string>{std::string(texts::kFilesFailed)}) << c.name;
    ASSERT_EQ(view_.statuses.size(), 1u) << c.name;
    EXPECT_NE(view_.statuses[0].find(c.said), std::string::npos) << c.name << ": " << view_.statuses[0];
    EXPECT_FALSE(view_.unpacking) << c.name;
  }
  EXPECT_EQ(Installed(), "") << "each is offered again";
}

TEST_F(UpdateManagerTest, ADownloadCutHalfWayWritesNothing) {
  site_->PublishArchive("cut-u1.zip", Archive("Update1"));
  site_->PublishList("[Update1]\r\nfilename=cut-u1.zip\r\nupdatemessage=Cut\r\n");
  const auto before = HomeTree(folder_.path());
  EXPECT_EQ(Check().failed, 1);
  EXPECT_EQ(HomeTree(folder_.path()), before);
  ASSERT_EQ(view_.statuses.size(), 1u);
  // These are words from libcurl's error for a transfer that closes before the announced length
  // has arrived.
  EXPECT_NE(view_.statuses[0].find("bytes remaining"), std::string::npos) << view_.statuses[0];
  EXPECT_EQ(view_.messages, std::vector<std::string>{std::string(texts::kFilesFailed)});
}

// A disk that fills up after a few bytes of the update.
class FullDisk : public UnpackFiles {
 public:
  // Counts the bytes of all files together and throws before the write that would pass 20. For
  // Update1, keep.txt takes 16 bytes ("new from Update1") and its template 14, so if each is
  // written whole and in archive order, the first succeeds and the second fails at 30. The test
  // then expects no trace of the first.
  void Write(int fd, const fs::path& path, std::string_view bytes) override {
    written_ += bytes.size();
    if (written_ > 20) throw UnpackError("Cannot write \"" + path.string() + "\": No space left on device");
    UnpackFiles::Write(fd, path, bytes);
  }

 private:
  std::size_t written_ = 0;
};

TEST_F(UpdateManagerTest, AFullDiskDuringUnpackingWritesNothing) {
  PublishSigned({{"Update1", "u1.zip", "First"}});
  const auto before = HomeTree(folder_.path());
  FullDisk disk;
  UpdateManagerOptions options = Options();
  // The options hold a plain pointer, so the disk must outlive the manager; the manager ends
  // inside Check().
  options.files = &disk;
  EXPECT_EQ(Check(options).failed, 1);
  EXPECT_EQ(HomeTree(folder_.path()), before);
  ASSERT_EQ(view_.statuses.size(), 1u);
  EXPECT_NE(view_.statuses[0].find("No space left on device"), std::string::npos);
}

TEST_F(UpdateManagerTest, ACancelEndsThatUpdateOnly) {
  PublishSigned({{"Update1", "u1.zip", "First"}, {"Update2", "u2.zip", "Second"}});
  // The manager is built here instead of through the fixture's Check() because the hook needs it
  // to request the cancel.
  UpdateManager manager(home_, Options());
  view_.on_unpack = [&](const std::string& file) {
    // The template follows keep.txt in the archive, so the request arrives with the unpack under
    // way. Update2 must still install, so the request may not carry over to it.
    if (file == "ZEB/Conf/Templates/Update1.htm") manager.RequestCancel();
  };
  manager.Start();
  const auto summary = manager.Check(view_);
  EXPECT_EQ(summary.cancelled, 1);
  EXPECT_EQ(summary.installed, 1);
  EXPECT_EQ(view_.memo, (std::vector<std::string>{"Downloading Update: Update1 (u1.zip)", "Update1 cancelled",
                                                  "Downloading Update: Update2 (u2.zip)", "Update2 installed"}));
  EXPECT_FALSE(fs::exists(home_.conf() / "Templates" / "Update1.htm"));
  EXPECT_EQ(ReadFileIfExists(home_.conf() / "keep.txt"), "new from Update2");
  EXPECT_TRUE(view_.messages.empty()) << "a cancel is no download failure";

  view_ = {};
  // The same manager checks again without a new Start(), so its own installed list must already
  // hold Update2 and lack Update1. The fresh view has no hook, so nothing cancels Update1 this
  // time.
  manager.Check(view_);
  EXPECT_EQ(view_.questions, std::vector<std::string>{Question("First")}) << "offered again";
}

TEST_F(UpdateManagerTest, TheProgressBarFollowsTheDownloadUnlessDisabled) {
  const std::string archive = Archive("Update1");
  PublishSigned({{"Update1", "u1.zip", "First"}});
  UpdateManagerOptions options = Options();
  options.progress_enabled = false;
  Check(options);
  EXPECT_EQ(view_.highest_progress, 0);

  // Without its record Update1 is offered and downloaded again; otherwise the second check would
  // have no archive to show progress for.
  fs::remove(home_.installed_updates_ini());
  view_ = {};
  Check();
  EXPECT_EQ(view_.highest_progress, static_cast<long long>(archive.size()));
}

TEST_F(UpdateManagerTest, WhatStopsACheckIsShown) {
  PublishSigned({{"Update1", "u1.zip", "First"}});
  // The first two cases fail before there is a list and show the list message. The last two get
  // the list and fail at the update, so they show the files message. None records an update, so
  // Update1 is still pending for the next case.
  const struct {
    const char* name;
    std::function<void(UpdateManagerOptions&)> change;
    std::string message;
    std::string status;  // part of it
  } cases[] = {
      {"a server nobody vouches for", [](auto& o) { o.ca_file.clear(); }, std::string(texts::kListFailed),
       "certificate"},
      {"no server", [](auto& o) { o.update_server.clear(); }, std::string(texts::kListFailed),
       std::string(texts::kNoServer)},
      {"no public key", [](auto& o) { o.public_key.clear(); }, std::string(texts::kFilesFailed),
       std::string(texts::kNoPublicKey)},
      {"a public key of another length", [](auto& o) { o.public_key = "AAAA"; }, std::string(texts::kFilesFailed),
       std::string(texts::kNoPublicKey)},
  };
  for (const auto& c : cases) {
    UpdateManagerOptions options = Options();
    c.change(options);
    view_ = {};
    const auto before = HomeTree(folder_.path());
    Check(options);
    EXPECT_EQ(view_.messages, std::vector<std::string>{c.message}) << c.name;
    ASSERT_EQ(view_.statuses.size(), 1u) << c.name;
    EXPECT_NE(view_.statuses[0].find(c.status), std::string::npos) << c.name << ": " << view_.statuses[0];
    EXPECT_EQ(HomeTree(folder_.path()), before) << c.name;
  }
}

TEST_F(UpdateManagerTest, AListedNameThatIsNoPlainFileNameIsRefused) {
  // No archive is published, and the status must object to the name itself. The refusal counts as
  // one failed update.
  site_->PublishList("[Update1]\r\nfilename=../../v4updates/u1.zip\r\nupdatemessage=Odd\r\n");
  EXPECT_EQ(Check().failed, 1);
  ASSERT_EQ(view_.statuses.size(), 1u);
  EXPECT_NE(view_.statuses[0].find("no plain archive file"), std::string::npos);
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

TEST_F(UpdateManagerTest, AnUpdateWithProgramFilesSaysTheyComeAsAPackage) {
  // One program file and one ordinary template, so the test can see that the notice about program
  // files holds back neither of them.
  site_->PublishArchive("p1.zip", MakeZip({Folder("ZEB/"), File("ZEB/ZebConsole.exe", "MZ"),
                                           File("ZEB/Conf/Templates/p1.htm", "<p>p1</p>")}));
  site_->PublishList("[Programs1]\r\nfilename=p1.zip\r\nupdatemessage=New console\r\nrt=0\r\n");
  EXPECT_EQ(Check().installed, 1);
  // The notice comes after the download line and before "installed", and names the program file it
  // found; the update still counts as installed.
  EXPECT_EQ(view_.memo,
            (std::vector<std::string>{"Downloading Update: Programs1 (p1.zip)",
                                      "Programs1 holds program files (ZEB/ZebConsole.exe): updates unpack into the "
                                      "data home only, where no program runs from. The programs of this PC belong to "
                                      "the package manager: a program update comes as a new zeb-variro package.",
                                      "Programs1 installed"}));
  EXPECT_TRUE(fs::exists(home_.conf() / "Templates" / "p1.htm"));
  EXPECT_TRUE(fs::exists(home_.root() / "ZebConsole.exe")) << "unpacked into the data home, as every update";
}

}  // namespace
}  // namespace zeb
