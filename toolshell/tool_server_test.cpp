#include "toolshell/tool_server.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(ToolServerTest, EachToolHasACookieOfItsOwn) {
  EXPECT_EQ(ToolCookieName("bulksender.html"), "zeb_bulksender_session");
  EXPECT_EQ(ToolCookieName("gsmtester.html"), "zeb_gsmtester_session");
  EXPECT_EQ(ToolCookieName("updatemanager.html"), "zeb_updatemanager_session");
  EXPECT_NE(ToolCookieName("bulksender.html"), ServerOptions{}.cookie_name);
}

}  // namespace
}  // namespace zeb
