// The three states of a Messages row and their stored texts, spelled here
// once: "Auth" waits for the operator, "Stack" is authorised and waits for
// the screen, "Authorised" is on the screen list. Statements bind the stored
// text as a parameter (State = ?) rather than spelling it again.
// Plain functions; any thread.
#pragma once

#include <optional>
#include <string_view>

namespace zeb {

enum class MessageState { kAuth, kStack, kAuthorised };

// The text the State column holds.
std::string_view StoredState(MessageState state);

// The state a stored text names, compared as the column compares (without
// regard to ASCII case); nullopt for any other text.
std::optional<MessageState> ParseMessageState(std::string_view stored);

// Two stored texts name the same state, as the column compares them.
bool SameMessageState(std::string_view a, std::string_view b);

}  // namespace zeb
