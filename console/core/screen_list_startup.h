// What start-up puts on screen before the rotation runs: the blank
// placeholder messages (Setup option PopulateBlankMsg) and the screen list
// read back from the database, so the screen shows what it showed when the
// console last closed (or the placeholders).
//
// REQUIRES: loop thread.
#pragma once

#include <string>

namespace zeb {

struct ConsoleContext;

// The placeholder's text: the MessageText setting trimmed, a space, and the
// venue number.
std::string BlankMessageText(const ConsoleContext& ctx);

// Inserts n placeholders: State "Authorised", TimeStamp now, the sender and
// time fields empty.
void PopulateBlankMessages(ConsoleContext& ctx, int n);

// Reads the ctx.DisplayCount rows of DisplayMsgQuery into ctx.displayed,
// entry 1 first; the entries after the last row are emptied.
void ReadDisplayedMessages(ConsoleContext& ctx);

}  // namespace zeb
