// Vote setup and casting: the voting panel's "  Voting Setup  " tab (the
// VoteSetup row, the vote template, the four vote pictures, "Set Vote",
// "Reset All", "Reset Results"), the votes guests send (DoVote, reached
// from the intake's dispatch), the counts (GetVoteResults), and "Show
// Voting" and "Show Voting Results", which put the vote template on the
// output for the quick display time through the rotation's timed-screen
// protocol.
//
// It owns the vote display state the vote tags read (VoteTagSource) and
// tells pages of every change under the topic "votes".
//
// Operator actions throw VotingRefusal with the message box text; DoVote
// and GetVoteResults log their own failures and never throw.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/core/console_context.h"
#include "console/core/vote_display.h"
#include "console/voting/vote_results.h"
#include "console/voting/vote_setup_row.h"

namespace zeb {

// The display state "Set Vote" makes; it lives for the run only.
struct VoteDisplayState {
  std::string VoteQuestion;
  std::array<std::string, 26> AnswerLabels;
  std::string AnswerArray;
  bool VoteResultsShown = false;
};

class Voting final : public VoteTagSource {
 public:
  explicit Voting(ConsoleContext& ctx);
  Voting(const Voting&) = delete;
  Voting& operator=(const Voting&) = delete;

  // What became of a vote SMS; all but kRecorded left Votes unchanged.
  enum class VoteOutcome { kRecorded, kRepeat, kNotAVote, kFailed };
  // One SMS classified as a vote: records a vote for the letter it names,
  // once per number and letter. stored_number: the sender in stored form.
  VoteOutcome DoVote(const std::string& stored_number, const std::string& text);
  // Reads the counts afresh from Votes.
  void GetVoteResults();
  // "Voting": the panel comes to front with its result labels current.
  void OpenPanel();

  // The panel's fields. SaveSetup is CommitPendingEdits for the row; throws
  // DatabaseError.
  VoteSetupRow Setup() const;
  void SaveSetup(const VoteSetupRow& row);

  // template_description: the chosen entry of the "Template" list.
  void SetVote(const std::string& template_description);
  void ResetAll();
  void ResetResults();
  // picture: 0 to 3 for "Picture A" to "Picture D"; relative: as
  // ListVotePictures names it. Throws std::invalid_argument.
  void ChangePicture(int picture, std::string_view relative);
  void ShowVoting();
  void ShowVotingResults();
  // "Vote text" of the system setup. Throws std::invalid_argument for a
  // text an INI line cannot hold, FileError when it cannot be stored.
  void SetVoteText(const std::string& text);

  // VoteTagSource
  VoteTagValues CurrentVoteValues() override;

  const VoteDisplayState& display() const { return display_; }
  const VoteResults& results() const { return results_; }
  // The entry of the "Template" list (the registered templates of type
  // "votes") whose file is VoteTemplate; empty when none is.
  std::string VoteTemplateDescription() const;
  // VotePictures A to D.
  std::array<std::string, 4> VotePictures() const;

 private:
  // False when the number has voted for the letter before.
  bool RecordVote(const std::string& stored_number, char letter);
  void ShowVoteScreen(std::string_view log_line);
  void CastTestVotes();
  void Changed();

  ConsoleContext& ctx_;
  VoteDisplayState display_;
  VoteResults results_;
};

// The sample votes "Set Vote" casts in TestMode: nine numbers of the range
// set aside for drama (+44 7700 900xxx), nobody's phone.
struct TestVote {
  const char* number;
  const char* text;
};
extern const std::array<TestVote, 9> kTestVotes;

}  // namespace zeb
