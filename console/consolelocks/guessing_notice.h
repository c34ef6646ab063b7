// What the operator is told when devices on the venue network guess the
// passwords (PasswordChecks::on_guessing): a warning on the console and a
// line in the error log. Loop thread.
#pragma once

#include <string>

#include "console/server/password_checks.h"

namespace zeb {

struct ConsoleContext;

// "Someone on the venue network is guessing passwords: ..."
std::string GuessingNoticeText(const GuessingReport& report);

// Shows the warning and writes the error log.
void ShowGuessingNotice(ConsoleContext& ctx, const GuessingReport& report);

}  // namespace zeb
