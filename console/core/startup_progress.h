// The start-up splash of the web console: each step of start-up reports its
// percentage and line ("Units loaded............."), which is printed to
// standard output and kept, so a page opened during or after start-up shows
// where it is. Every report tells pages (topic "startup").
//
// REQUIRES: loop thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/core/change_notifier.h"

namespace zeb {

class StartupProgress {
 public:
  struct Line {
    int percent;
    std::string text;  // empty: the percentage moved, the line stays
  };
  // print: where each report goes besides the page (standard output in the
  // program; tests pass nothing).
  explicit StartupProgress(ChangeNotifier& notifier, std::function<void(const std::string&)> print = {});
  StartupProgress(const StartupProgress&) = delete;
  StartupProgress& operator=(const StartupProgress&) = delete;

  // Shows the splash (FormCreate step 6).
  void Show();
  void Report(int percent, std::string text = {});
  // Hides the progress bar and closes the splash (FormCreate step 17).
  void Finish();

  bool visible() const { return visible_; }
  int percent() const { return percent_; }
  // The line the splash shows now.
  const std::string& text() const { return text_; }
  const std::vector<Line>& lines() const { return lines_; }

 private:
  ChangeNotifier& notifier_;
  std::function<void(const std::string&)> print_;
  bool visible_ = false;
  int percent_ = 0;
  std::string text_;
  std::vector<Line> lines_;
};

// "[10 %, "Units loaded............."]"
std::string FormatProgressLine(int percent, const std::string& text);

}  // namespace zeb
