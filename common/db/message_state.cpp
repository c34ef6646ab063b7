/*
 * Translates message states to their stored texts and back. Parsing tries StoredState of each
 * entry in kStates, so the switch is the one place that spells a text and both directions agree.
 */
#include "common/db/message_state.h"

#include <array>

namespace zeb {
namespace {

// A state left out here would still be written by StoredState but would parse as nullopt.
constexpr std::array<MessageState, 3> kStates = {MessageState::kAuth, MessageState::kStack,
                                                 MessageState::kAuthorised};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view StoredState(MessageState state) {
  switch (state) {
    case MessageState::kAuth: return "Auth";
    case MessageState::kStack: return "Stack";
    case MessageState::kAuthorised: return "Authorised";
  }
  return "";
}

bool SameMessageState(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::optional<MessageState> ParseMessageState(std::string_view stored) {
  for (MessageState state : kStates)
    if (SameMessageState(stored, StoredState(state))) return state;
  return std::nullopt;
}

}  // namespace zeb
