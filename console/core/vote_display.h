// The vote display state as the template tags read it. The voting subsystem
// owns the state and implements VoteTagSource; the output's renderer asks
// for it once per expansion. Until a source is set the vote tags give empty
// texts, zero and false.
//
// REQUIRES: loop thread.
#pragma once

#include <array>
#include <string>

namespace zeb {

// Letters A to Z at 0 to 25.
struct VoteTagValues {
  std::string VoteQuestion;
  std::array<std::string, 26> AnswerLabels;  // the letter, ") " and the answer
  std::string AnswerArray;                    // "\"A) ...\",\"B) ...\""
  std::string VoteTotalText;
  std::array<double, 26> VoteScores{};        // percentages
  bool VoteResultsShown = false;
  // The answer field of the current VoteSetup row is neither null nor blank.
  std::array<bool, 26> AnswerInUse{};
};

class VoteTagSource {
 public:
  virtual ~VoteTagSource() = default;
  virtual VoteTagValues CurrentVoteValues() = 0;
};

}  // namespace zeb
