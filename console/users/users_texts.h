// The texts the user database panel's calls answer with: the console's own
// words where it has them, plain ones where it had none.
#pragma once

#include <stdexcept>
#include <string_view>

#include "common/program/refusal.h"

namespace zeb {

inline constexpr std::string_view kSelectGender = "Please Select a Gender";
inline constexpr std::string_view kUserGone = "This user is no longer in the database";
inline constexpr std::string_view kNoUsersToExport = "There are no users to export";
inline constexpr std::string_view kImportRunning = "An import is already running";
inline constexpr std::string_view kNameTooLong = "A screen name holds at most 25 characters";
inline constexpr std::string_view kImportErrorPrefix = "process_message -Add to DB  - ";
inline constexpr std::string_view kExportFileName = "ZEB_Mobile_Users.csv";
inline constexpr std::string_view kExportHeader = "Users Number,Screen Name,Session Name,Date Added,Last Date Used";

}  // namespace zeb
