// The command-line modes' progress on the terminal: on a terminal one line
// redrawn in place ("[#####.....]  5/10  Sending to : +44..."), elsewhere (a
// pipe, a log file) one plain line per step, so scripts get readable output.
// One thread.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zeb {

class ProgressBar {
 public:
  // out: where the bar goes (stderr by the tools, so stdout stays the
  // result). in_place: redraw one line (a terminal).
  ProgressBar(std::FILE* out, bool in_place);
  // in_place when out is a terminal.
  explicit ProgressBar(std::FILE* out);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // done of total, with a short note.
  void Show(int done, int total, std::string_view note);
  // Ends the bar's line (before other output, and at the end).
  void Finish();

  // The bar's text without control characters, e.g. "[##--]  1/2  note".
  static std::string Line(int done, int total, std::string_view note, int width = 30);

 private:
  std::FILE* out_;
  bool in_place_;
  bool drawn_ = false;
};

}  // namespace zeb
