// The HTTP API of the "  Private Chat  " tab of the Messages panel
// (docs/api.md, "Private chat"): the state with this run's chat log, the
// "Activate Private Chat" switch, the operator's block and un-block by ID,
// and the "Setup" sub-tab (the ChatSetup row, the icon, the chat template).
// Console routes; refusals answer 422 with the console's own text. Loop
// thread.
#pragma once

namespace zeb {

class Router;
struct PrivateChatSystem;

void RegisterChatRoutes(Router& router, PrivateChatSystem& chat);

}  // namespace zeb
