/*
 * Builds the bar as plain text in Line, which Show then either redraws over the same terminal line
 * or prints as a line of its own. drawn_ remembers that a redrawn line is still open, so Finish
 * ends it just once, also from the destructor.
 */
#include "toolshell/progress_bar.h"

#include <unistd.h>

namespace zeb {

ProgressBar::ProgressBar(std::FILE* out, bool in_place) : out_(out), in_place_(in_place) {}

ProgressBar::ProgressBar(std::FILE* out) : ProgressBar(out, ::isatty(::fileno(out)) == 1) {}

ProgressBar::~ProgressBar() { Finish(); }

std::string ProgressBar::Line(int done, int total, std::string_view note, int width) {
  // Multiplied as long long so a large count cannot overflow: width 30 at 5 of 10 gives 15. done
  // must lie within 0 to total, or the count of dots below goes negative.
  const int filled = total > 0 ? static_cast<int>(static_cast<long long>(width) * done / total) : width;
  std::string line = "[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(width - filled), '.');
  line += "]  " + std::to_string(done) + "/" + std::to_string(total);
  if (!note.empty()) line += "  " + std::string(note);
  return line;
}

void ProgressBar::Show(int done, int total, std::string_view note) {
  const std::string line = Line(done, total, note);
  if (in_place_) {
    // Clear to the end of the line: a shorter note must not leave a tail.
    std::fprintf(out_, "\r%s\033[K", line.c_str());
    drawn_ = true;
  } else {
    std::fprintf(out_, "%s\n", line.c_str());
  }
  std::fflush(out_);
}

void ProgressBar::Finish() {
  if (!drawn_) return;
  std::fputc('\n', out_);
  std::fflush(out_);
  drawn_ = false;
}

}  // namespace zeb
