/*
 * Turns each start-up report into a printed line, an entry in the kept history and a "startup"
 * notice to pages.
 */
#include "console/core/startup_progress.h"

#include <string>

namespace zeb {

std::string FormatProgressLine(int percent, const std::string& text) {
  std::string line = "[" + std::to_string(percent) + " %";
  if (!text.empty()) line += ", \"" + text + "\"";
  return line + "]";
}

StartupProgress::StartupProgress(ChangeNotifier& notifier, std::function<void(const std::string&)> print)
    : notifier_(notifier), print_(std::move(print)) {}

void StartupProgress::Show() {
  visible_ = true;
  notifier_.Changed("startup");
}

void StartupProgress::Report(int percent, std::string text) {
  percent_ = percent;
  // An empty text moves only the percentage: the splash keeps its last line, while the printout
  // and the history record the report as it came, so 40 with no text prints "[40 %]".
  if (!text.empty()) text_ = text;
  if (print_) print_(FormatProgressLine(percent, text));
  // The move comes last because the steps above still need text.
  lines_.push_back({percent, std::move(text)});
  notifier_.Changed("startup", {{"percent", percent_}, {"text", text_}});
}

void StartupProgress::Finish() {
  visible_ = false;
  notifier_.Changed("startup", {{"percent", percent_}, {"text", text_}, {"finished", true}});
}

}  // namespace zeb
