// A console with the moderation subsystem installed and every moderation
// route on a real server, for the route tests. The engine's state belongs
// to the test's console; the server's loop thread touches it only while the
// test waits for the answer. Test code only.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "console/moderation/moderation.h"
#include "console/moderation/moderation_routes.h"
#include "console/server/testing/server_harness.h"
#include "console/testing/test_console.h"

namespace zeb::testing {

class ModerationRoutesFixture : public ::testing::Test {
 protected:
  ModerationRoutesFixture()
      : moderation_(Installed(tc_.ctx())),
        harness_({}, [this](Router& router) { RegisterAllModerationRoutes(router, *moderation_); }),
        client_(harness_.client()) {}

  static std::unique_ptr<Moderation> Installed(ConsoleContext& ctx) {
    auto m = std::make_unique<Moderation>(ctx);
    m->Install();
    return m;
  }

  TestConsole tc_;
  std::unique_ptr<Moderation> moderation_;
  ServerHarness harness_;
  TestHttpClient client_;
};

}  // namespace zeb::testing
