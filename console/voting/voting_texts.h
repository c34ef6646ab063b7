// The voting subsystem's own texts: the operator's refusals and the lines it
// logs, as the console shows and writes them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "common/program/refusal.h"

namespace zeb {

// Both log prefixes end in " - ", so the detail can be appended directly.
inline constexpr std::string_view kDoVoteLog = "DoVote - ";
inline constexpr std::string_view kGetVoteResultsLog = "GetVoteResults - ";

// Vote setup.
inline constexpr std::string_view kSelectTemplate = "You must select a template to use";
// For an entry that is registered but whose file is missing; kSelectTemplate covers an empty
// choice.
inline constexpr std::string_view kVoteTemplateNotFound =
    "The Template File for the Votes you have selected can not be found";
inline constexpr std::string_view kNoVotingQuestion = "ERROR!\nYou have not entered a voting question\n\r";
inline constexpr std::string_view kVotingNotSetUp = "You have not set up the voting yet";
inline constexpr std::string_view kShowVotingLog = "UpDateHTMLNow - Set True by VotesShowBtn";
inline constexpr std::string_view kShowVotingResultsLog = "UpDateHTMLNow - Set True by VotesShowResultsBtn";

// Draws and the winner SMS.
inline constexpr std::string_view kNobodyVoted = "Nobody has voted yet, can not pick a winner";
inline constexpr std::string_view kNoWinningAnswer = "You have not selected the winning answer";
// kNobodyVoted means the session count is 0; this one means votes were cast, but no row with a
// number has the chosen letter.
inline constexpr std::string_view kNobodyVotedForAnswer =
    "Nobody with a phone number has voted for the winning answer, can not pick a winner";
inline constexpr std::string_view kNobodySentMessage =
    "Nobody has sent a message in this session, can not pick a winner";
// Messages did arrive in this session, but no authorised one carries a guest's number.
inline constexpr std::string_view kNoGuestOnScreen =
    "No guest's message is on the screen, only the operator's and the chat's, can not pick a winner";
inline constexpr std::string_view kSelectWinnerFirst = "You need select a winner first";
inline constexpr std::string_view kTypeYes = "You must type \"yes\" in the box provided";
inline constexpr std::string_view kPrizeSendingDisabled = "Prize winner sending is not enabled";
// SendWinnerSms applies this to the operator's message alone, before trimming; name, code and
// spaces come on top. Its error text spells out 140 as well, so change both together.
inline constexpr std::size_t kWinnerMessageLimit = 140;

}  // namespace zeb
