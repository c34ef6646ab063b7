// The vote counts and what is shown of them: VoteScores (counts, then each
// letter's share of all votes in percent), VoteTotalText and the voting
// panel's 26 result labels ("33.3%", "0%" until set). Load() reads the
// counts afresh from Votes with one aggregate query; Add() counts one vote
// just recorded, which gives the same figures without reading the table
// again.
//
// REQUIRES: loop thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zeb {

class Database;

// The one query: the sum of each letter column under the letter's own name.
const std::string& VoteSumsQuery();

// count's share of total with one decimal (halves away from zero) and "%":
// "33.3%". REQUIRES: 0 <= count <= total, total > 0.
std::string ResultLabelText(std::int64_t count, std::int64_t total);

class VoteResults {
 public:
  VoteResults() { ResetLabels(); }

  // GetVoteResults: scores to 0, the counts read from Votes, then the
  // shares. Throws DatabaseError; the scores then stay 0 and the labels as
  // they were.
  void Load(Database& db);
  // One vote recorded for letter ('A' to 'Z'). Loads first when the counts
  // have not been read in this run.
  void Add(Database& db, char letter);
  // The table was emptied: the counts are 0 (scores and labels stay).
  void CountsCleared() {
    counts_.fill(0);
    counts_known_ = true;
  }

  void ClearScores() { scores_.fill(0); }
  void ResetLabels() { labels_.fill("0%"); }

  const std::array<double, 26>& scores() const { return scores_; }
  const std::string& total_text() const { return total_text_; }
  const std::array<std::string, 26>& labels() const { return labels_; }
  std::int64_t total() const;

 private:
  void Publish();

  std::array<std::int64_t, 26> counts_{};
  bool counts_known_ = false;
  std::array<double, 26> scores_{};
  std::string total_text_;
  std::array<std::string, 26> labels_;
};

}  // namespace zeb
