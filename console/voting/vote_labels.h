// The texts "Set Vote" makes from the VoteSetup row for the vote screens:
// the answer labels ("B) Blue") and the answer list the templates read
// inside a script. Pure; any thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zeb {

// The 26 answer fields A to Z; nullopt for a null field.
using AnswerFields = std::array<std::optional<std::string>, 26>;

// Empty (null) or nothing but blanks.
bool IsBlankField(const std::optional<std::string>& field);

// "B) " and the text as stored (not trimmed); empty for a blank field.
std::string AnswerLabel(char letter, const std::optional<std::string>& field);

// Every non-blank answer in letter order as a double-quoted item
// ("\"A) Red\",\"C) Blue\""), empty when there are none. The items are
// JavaScript string literals: a quote, backslash or line break in an answer
// is escaped and "<" written as \x3C, so no answer can end the string or the
// script it stands in.
std::string AnswerArray(const AnswerFields& answers);

// text as the inside of a double-quoted JavaScript string.
std::string JavaScriptStringEscaped(std::string_view text);

}  // namespace zeb
