/*
 * Turns a guessing report into one sentence for the operator and delivers it twice, to the error
 * log and as a warning on the console.
 */
#include "console/consolelocks/guessing_notice.h"

#include "console/core/console_context.h"

namespace zeb {
namespace {

// Maps the prompt's key to words that fit after "wrong passwords at"; an unknown key still gives a
// readable sentence.
std::string PromptName(const std::string& prompt) {
  if (prompt == "login") return "the login";
  if (prompt == "ManagersPanel") return "the Manager password prompt";
  if (prompt == "SystemPanel") return "the System Setup password prompt";
  if (prompt == "SlideShowLock") return "the slideshow lock";
  return "a password prompt";
}

}  // namespace

std::string GuessingNoticeText(const GuessingReport& report) {
  return "Someone on the venue network is guessing passwords: " + std::to_string(report.failures) +
         " wrong passwords at " + PromptName(report.prompt) + " from " + std::to_string(report.addresses) +
         (report.addresses == 1 ? " device" : " devices") +
         ". Tries from the network are slowed down; this PC is not affected.";
}

void ShowGuessingNotice(ConsoleContext& ctx, const GuessingReport& report) {
  // Built once, so the log and the screen carry the same wording.
  const std::string text = GuessingNoticeText(report);
  ctx.LogError("PasswordChecks - " + text);
  ctx.ui.ShowMessage(text, "warning");
}

}  // namespace zeb
