/*
 * Derives the scores, the total text and the labels from 26 counts. Load() replaces the counts
 * from one query and Add() raises one of them; both end in Publish(), which recomputes the shown
 * figures.
 */
#include "console/voting/vote_results.h"

#include <numeric>

#include <fmt/format.h>

#include "common/db/database.h"

namespace zeb {

const std::string& VoteSumsQuery() {
  static const std::string query = [] {
    std::string sql = "SELECT ";
    for (char c = 'A'; c <= 'Z'; ++c) sql += fmt::format("{}SUM({}) AS {}", c == 'A' ? "" : ", ", c, c);
    return sql + " FROM Votes";
  }();
  return query;
}

std::string ResultLabelText(std::int64_t count, std::int64_t total) {
  // In whole tenths of a percent: a float share lands a hair below an exact
  // half (23 of 80 is 28.749999...) and would round it down.
  const std::int64_t scaled = count * 1000;
  std::int64_t tenths = scaled / total;
  // 23 of 80: 23000 / 80 is 287 with 40 left over, and 40 * 2 reaches 80, so 288 gives "28.8%".
  if ((scaled % total) * 2 >= total) ++tenths;
  return fmt::format("{}.{}%", tenths / 10, tenths % 10);
}

std::int64_t VoteResults::total() const { return std::accumulate(counts_.begin(), counts_.end(), std::int64_t{0}); }

void VoteResults::Load(Database& db) {
  scores_.fill(0);
  counts_known_ = false;
  const auto row = db.query_one(VoteSumsQuery());
  std::array<std::int64_t, 26> counts{};
  for (int i = 0; i < 26 && row; ++i) {
    const Value& sum = row->at(static_cast<std::size_t>(i));
    // SUM over an empty table is null, which leaves the count at 0.
    if (!sum.is_null()) counts[i] = sum.as_int();
  }
  counts_ = counts;
  counts_known_ = true;
  Publish();
}

void VoteResults::Add(Database& db, char letter) {
  // The vote is already in the table, so Load() counts it; raising the count as well would count
  // it twice.
  if (!counts_known_) return Load(db);
  ++counts_[letter - 'A'];
  Publish();
}

void VoteResults::Publish() {
  const std::int64_t sum = total();
  total_text_ = std::to_string(sum);
  for (int i = 0; i < 26; ++i) scores_[i] = static_cast<double>(counts_[i]);
  // Without votes there is nothing to divide by: the scores stay 0 and the labels keep their text.
  if (sum <= 0) return;
  for (int i = 0; i < 26; ++i) {
    scores_[i] = scores_[i] / static_cast<double>(sum) * 100;
    labels_[i] = ResultLabelText(counts_[i], sum);
  }
}

}  // namespace zeb
