// The one row of VoteSetup: the question and the 26 answer texts the voting
// panel edits. The table may have no row (after "Reset All"); the first save
// creates it again.
//
// REQUIRES: loop thread. Every call throws DatabaseError.
#pragma once

#include <optional>
#include <string>

#include "console/voting/vote_labels.h"

namespace zeb {

class Database;

struct VoteSetupRow {
  std::optional<std::string> question;
  AnswerFields answers;
};

// The first row; all fields null when the table is empty.
VoteSetupRow LoadVoteSetup(Database& db);
void SaveVoteSetup(Database& db, const VoteSetupRow& row);
// "Reset All": the row goes.
void DeleteVoteSetup(Database& db);

}  // namespace zeb
