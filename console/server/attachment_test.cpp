/*
 * Runs a table of name and fallback pairs through DownloadFileName with the extension .csv, then
 * builds the header from each result with AttachmentDisposition, so the same inputs check both
 * steps.
 */
#include "console/server/attachment.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(DownloadFileNameTest, NameOrFallbackWithoutWhatCouldBreakTheHeaderOrThePath) {
  struct Case {
    const char* name;
    const char* fallback;
    const char* file;
  };
  // A name that is blank, or is only dots or a quote, gives way to the fallback; when that leaves
  // nothing either, the file is called download.
  const Case cases[] = {
      {"offers", "x", "offers.csv"},
      {"  ", "ZEB_Mobile_User_Group_Events, \"VIP\"", "ZEB_Mobile_User_Group_Events, VIP.csv"},
      {"", "a\r\nSet-Cookie: x", "aSet-Cookie x.csv"},
      {"", "..\\etc/passwd", "..etcpasswd.csv"},
      {"..", "x/y", "xy.csv"},
      {"\"", "\"", "download.csv"},
      {"night.csv", "x", "night.csv.csv"},
  };
  for (const Case& c : cases) {
    const std::string file = DownloadFileName(c.name, c.fallback, ".csv");
    EXPECT_EQ(file, c.file) << c.fallback;
    EXPECT_EQ(AttachmentDisposition(file).find_first_of("\r\n"), std::string::npos);
  }
  EXPECT_EQ(AttachmentDisposition("Events, VIP.csv"),
            "attachment; filename=\"Events, VIP.csv\"; filename*=UTF-8''Events%2C%20VIP.csv");
}

}  // namespace
}  // namespace zeb
