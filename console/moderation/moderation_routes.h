// The HTTP API of the message panel (docs/api.md, "Moderation"): the
// awaiting and stack queues and their actions, the counts and captions, the
// screen list and the rotation's pickers, the operator's messages, quick
// messages and identity, the request lists and the message history.
// Every route is a console route (a login when the server listens beyond
// this machine); the rotation pickers of the System Setup panel also need
// its "system" right, the quick message manager the "manager" right.
// Loop thread.
#pragma once

namespace zeb {

class Moderation;
class Router;

void RegisterModerationRoutes(Router& router, Moderation& moderation);  // actions, counts
void RegisterQueuePageRoutes(Router& router, Moderation& moderation);   // the queues, paged, and their changes
void RegisterDisplayRoutes(Router& router, Moderation& moderation);     // screen list, pickers
void RegisterOperatorRoutes(Router& router, Moderation& moderation);    // post, quick messages, identity
void RegisterRequestRoutes(Router& router, Moderation& moderation);     // request lists, history

// All of them.
void RegisterAllModerationRoutes(Router& router, Moderation& moderation);

}  // namespace zeb
