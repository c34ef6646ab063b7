#include "console/app/console_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/testing/temp_folder.h"
#include "common/settings/setting_keys.h"
#include "console/app/console_help.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Every subsystem reads its files again during start-up, which logs and
// shows what it cannot read; building the program must not end it first.
TEST(ConsoleAppTest, BuildsWithAFolderInPlaceOfAnyFileReadAtStartUp) {
  const struct {
    const char* file;
    fs::path (DataHome::*path)() const;
  } cases[] = {
      {"zebconf.ini", &DataHome::zebconf_ini},       {"Templates.ini", &DataHome::templates_ini},
      {"HTMLTags.ini", &DataHome::html_tags_ini},    {"wordfilter.ini", &DataHome::word_filter_ini},
      {"safewords.ini", &DataHome::safe_words_ini},  {"djquickmsg.ini", &DataHome::dj_quick_msg_ini},
      {"quickimages.ini", &DataHome::quick_images_ini}, {"sessions.ini", &DataHome::sessions_ini},
  };
  for (const auto& c : cases) {
    testing::TempFolder folder;
    const DataHome home(folder.path());
    fs::create_directories((home.*c.path)() / "in the way");
    ConsoleOptions options;
    options.home = folder.path();
    EXPECT_NO_THROW(ConsoleApp app(options)) << c.file;
    EXPECT_TRUE(fs::is_directory((home.*c.path)() / "in the way")) << c.file;
  }
}

// --help names the keys the two addresses really come from.
TEST(ConsoleAppTest, TheHelpNamesTheKeysOfTheListenAddresses) {
  const std::string options(kConsoleHelp.options);
  for (const TextKey& key : {setting::Listen, setting::VenueListen}) {
    const std::string named = std::string(key.section) + " " + std::string(key.name);
    EXPECT_NE(options.find("default: " + named), std::string::npos) << named;
  }
}

}  // namespace
}  // namespace zeb
