/*
 * Checks that stored texts parse in any mix of ASCII case, that near misses are refused, and that
 * each state survives a round trip.
 */
#include "common/db/message_state.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(MessageStateTest, StoredTextsReadBackAsTheColumnComparesThem) {
  struct Case {
    std::string_view stored;
    std::optional<MessageState> state;
  };
  // "Auth " differs from "Auth" in size, so it is refused before a letter is compared.
  const Case cases[] = {
      {"Auth", MessageState::kAuth},       {"STACK", MessageState::kStack},
      {"authorised", MessageState::kAuthorised}, {"Authorized", std::nullopt},
      {"", std::nullopt},                  {"Auth ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseMessageState(c.stored), c.state) << c.stored;
  for (MessageState state : {MessageState::kAuth, MessageState::kStack, MessageState::kAuthorised})
    EXPECT_EQ(ParseMessageState(StoredState(state)), state);
}

}  // namespace
}  // namespace zeb
