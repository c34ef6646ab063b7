/*
 * Runs the seeding functions against real files in a temporary folder that holds both a small
 * assets tree and an empty home. The tests check what is copied or written and, above all, that a
 * file already in the home survives. Several call the same function twice, since the second call
 * must change nothing.
 */
#include "console/core/home_seeding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"
#include "common/ini/ini_file.h"
#include "common/settings/paths.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so a test can name a deep path in a home that does not exist
// yet.
void Put(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  ReplaceFileAtomically(path, content);
}

class HomeSeedingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Put(assets_ / "Conf/Templates/800x600/Blue Whirl/6 MSG.htm", "shipped");
    Put(assets_ / "Conf/Templates/HTMLTags.ini", "[HTMLTags]\r\n");
    // Lies outside Conf and User Guide, so it must never reach the home.
    Put(assets_ / "sources/make_pictures.py", "not shipped");
  }
  // Declared first because the two paths below are built from it; it is also destroyed last.
  testing::TempFolder folder_;
  fs::path assets_ = folder_.path() / "assets";
  DataHome home_{folder_.path() / "home"};
};

TEST_F(HomeSeedingTest, CopiesWhatIsMissingAndNeverOverwrites) {
  Put(home_.html_tags_ini(), "operator's own");
  EXPECT_TRUE(IsNewDataHome(home_)) << "files put there before the first start";

  const auto copied = SeedDataHome(home_, assets_);

  // Two files are shipped under Conf but only one is reported, because HTMLTags.ini was in the
  // home already.
  EXPECT_EQ(copied, std::vector<fs::path>{fs::path("Conf/Templates/800x600/Blue Whirl/6 MSG.htm")});
  EXPECT_EQ(ReadFileIfExists(home_.templates() / "800x600/Blue Whirl/6 MSG.htm"), "shipped");
  EXPECT_EQ(ReadFileIfExists(home_.html_tags_ini()), "operator's own");
  EXPECT_FALSE(fs::exists(home_.root() / "sources"));
  // Even an empty database file ends the home's new state: only its existence counts.
  Put(home_.database(), "");
  EXPECT_FALSE(IsNewDataHome(home_));
  EXPECT_TRUE(SeedDataHome(home_, assets_).empty()) << "a second seeding copies nothing";
}

TEST_F(HomeSeedingTest, DoesNotFollowSymbolicLinksOutOfTheAssets) {
  ReplaceFileAtomically(folder_.path() / "secret", "outside");
  // The link sits inside a shipped folder, so it is the link check that keeps it out and not the
  // choice of folders.
  fs::create_symlink(folder_.path() / "secret", assets_ / "Conf/secret");
  SeedDataHome(home_, assets_);
  EXPECT_FALSE(fs::exists(home_.conf() / "secret"));
}

TEST_F(HomeSeedingTest, TheBuiltUserGuideIsCopiedWhenThereIsOne) {
  const fs::path web = folder_.path() / "web";
  fs::create_directories(web);
  EXPECT_FALSE(SeedUserGuide(home_, web)) << "a build without the PDF";
  // An empty web root stands for no web pages at all and must not be read as the working
  // directory.
  EXPECT_FALSE(SeedUserGuide(home_, {}));
  EXPECT_FALSE(fs::exists(home_.user_guide() / "userguide.pdf"));

  Put(web / "userguide.pdf", "%PDF-1.4 built");
  EXPECT_TRUE(SeedUserGuide(home_, web));
  EXPECT_EQ(ReadFileIfExists(home_.user_guide() / "userguide.pdf"), "%PDF-1.4 built");

  // Replaces the copy made above with different content, so an overwrite by the next call would
  // show.
  Put(home_.user_guide() / "userguide.pdf", "the venue's own guide");
  EXPECT_FALSE(SeedUserGuide(home_, web));
  EXPECT_EQ(ReadFileIfExists(home_.user_guide() / "userguide.pdf"), "the venue's own guide");
}

TEST_F(HomeSeedingTest, DemoSettingsAreWrittenOnce) {
  WriteDemoSettings(home_);
  IniFile zebconf(home_.zebconf_ini());
  EXPECT_EQ(zebconf.read("SETUP", "ComPort"), "virtual");
  EXPECT_EQ(zebconf.read("SETUP", "DataBits"), "8");
  // Flags are stored as "1" and "0", which is what the raw reads compare with.
  EXPECT_EQ(zebconf.read("SETUP", "AutoSession"), "1");
  EXPECT_EQ(zebconf.read("SETUP", "ATT"), "1");
  EXPECT_EQ(zebconf.read("SETUP", "RunConf"), "0");
  EXPECT_EQ(zebconf.read("STYLE", "MessageTemplate"), "1920x1080\\Blue Whirl\\6 MSG.htm");
  EXPECT_EQ(zebconf.read("STYLE", "VoteTemplate"), "1920x1080\\Blue Circles\\8 votes.htm");
  EXPECT_TRUE(IniFile(home_.conf() / "wordfilter.ini").has_key("Words", "damn"));
  // Changes one value the demo also writes; a second run that rewrote the file would bring back
  // "virtual".
  zebconf.write("SETUP", "ComPort", "/dev/ttyUSB0");
  WriteDemoSettings(home_);
  EXPECT_EQ(zebconf.read("SETUP", "ComPort"), "/dev/ttyUSB0") << "an operator's file stays";
}

TEST_F(HomeSeedingTest, FindAssetsPrefersTheGivenFolder) {
  EXPECT_EQ(FindAssets(assets_, {}), assets_);
  EXPECT_EQ(FindAssets(folder_.path() / "none", {}), std::nullopt);
  // Installed layout: bin/zebconsole beside share/zeb-variro/assets.
  fs::create_directories(folder_.path() / "prefix/share/zeb-variro/assets");
  // Only the share folder is created, not the program: the search goes from prefix/bin up to
  // prefix and then down into share.
  EXPECT_EQ(FindAssets({}, folder_.path() / "prefix/bin/zebconsole"),
            folder_.path() / "prefix/share/zeb-variro/assets");
}

}  // namespace
}  // namespace zeb
