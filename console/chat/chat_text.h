// The text rules of the chat commands: trimming, the keyword removal, the ID
// check, and the split of a relay ("user" + ID, a space, the message) with
// the cleaning of its body. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

// Every character up to and including the blank goes from both ends.
std::string_view TrimBlanks(std::string_view text);

// Every occurrence of word (ASCII letters, any case) taken out.
std::string RemoveAllNoCase(std::string_view text, std::string_view word);

// A chat ID as typed: one or more of the digits 0 to 9 and nothing else.
bool IsDigitsOnly(std::string_view text);

// Line breaks and other control characters (C0, DEL, C1, the line and
// paragraph separators) become a space, one for each run of them and the
// blanks beside them, so a relayed text stays one line and cannot pass for
// a notice of the system's own.
std::string CleanRelayBody(std::string_view text);

struct RelayParts {
  std::string target_id;  // the first word with every "user" taken out; empty without a space
  std::string body;       // what follows the first space, cleaned and trimmed
};

// "user7 hello there" gives {"7", "hello there"}. Without a space the
// target is empty and the body is the whole (cleaned) text.
RelayParts SplitRelay(std::string_view text);

}  // namespace zeb
