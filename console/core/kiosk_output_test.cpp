#include "console/core/kiosk_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"

namespace zeb {
namespace {

using ::testing::ElementsAre;

TEST(KioskOutputTest, TheAddressGoesWhereTheCommandSaysOrAtTheEnd) {
  const std::string url = "http://127.0.0.1:8765/output";
  EXPECT_THAT(KioskArguments("chromium --kiosk --app={url}", url),
              ElementsAre("chromium", "--kiosk", "--app=http://127.0.0.1:8765/output"));
  EXPECT_THAT(KioskArguments("  firefox   --kiosk ", url), ElementsAre("firefox", "--kiosk", url));
  EXPECT_TRUE(KioskArguments("", url).empty());
}

TEST(KioskOutputTest, StartsTheBrowserOnceAndEndsItAtClose) {
  testing::TempFolder folder;
  const auto script = folder.path() / "browser";
  ReplaceFileAtomically(script, "#!/bin/sh\nexec sleep 30\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);

  KioskOutput kiosk;
  kiosk.Show(script.string() + " --kiosk {url}", "http://127.0.0.1:1/output");
  ASSERT_TRUE(kiosk.running());
  const int pid = kiosk.pid();
  kiosk.Show(script.string() + " --kiosk {url}", "http://127.0.0.1:1/output");
  EXPECT_EQ(kiosk.pid(), pid) << "one browser at a time";
  EXPECT_EQ(::kill(pid, 0), 0);

  kiosk.Close();
  EXPECT_FALSE(kiosk.running());
  EXPECT_EQ(::kill(pid, 0), -1) << "ended and reaped";
}

}  // namespace
}  // namespace zeb
