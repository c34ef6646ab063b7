// The private chat as the composition root builds it: the commands, the
// operator's block and the switch (PrivateChat) and the chat setup
// (ChatSetup).
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include "console/chat/chat_setup.h"
#include "console/chat/private_chat.h"
#include "console/core/console_context.h"

namespace zeb {

struct PrivateChatSystem {
  explicit PrivateChatSystem(ConsoleContext& ctx) : ctx(ctx), chat(ctx), setup(ctx) {}
  PrivateChatSystem(const PrivateChatSystem&) = delete;
  PrivateChatSystem& operator=(const PrivateChatSystem&) = delete;

  ConsoleContext& ctx;
  PrivateChat chat;
  ChatSetup setup;
};

}  // namespace zeb
