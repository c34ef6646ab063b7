/*
 * Shows the update manager's output as plain lines and bars that are redrawn in place. Bars pass
 * through Draw, which remembers the line on screen in drawn_. The methods that print whole lines
 * call EndBar first, so their text starts on a new line instead of running into a bar.
 */
#include "updatemanager/cli/terminal_view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <istream>
#include <ostream>

#include "updatemanager/engine/update_texts.h"

namespace zeb {
namespace {

std::string Megabytes(long long bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

}  // namespace

std::string RenderProgressBar(long long position, long long maximum, int width) {
  if (maximum <= 0) return "[" + std::string(static_cast<std::size_t>(width), ' ') + "] " + Megabytes(position);
  const long long clamped = std::clamp(position, 0LL, maximum);
  // Multiplies before dividing and rounds down: 55 of 100 at width 10 gives 550 / 100 = 5 marks.
  // The bar is therefore full only when position reaches maximum.
  const int filled = static_cast<int>(clamped * width / maximum);
  const int percent = static_cast<int>(clamped * 100 / maximum);
  char tail[8];
  std::snprintf(tail, sizeof tail, " %3d%%", percent);
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(width - filled), '-') + "]" + tail;
}

TerminalView::TerminalView(std::istream& in, std::ostream& out, std::ostream& err, Options options)
    : in_(in), out_(out), err_(err), options_(options) {}

void TerminalView::AddMemoLine(const std::string& line) {
  EndBar();
  out_ << line << std::endl;
}

void TerminalView::ShowStatus(const std::string& text) {
  EndBar();
  err_ << text << std::endl;
}

void TerminalView::ShowMessage(const std::string& text) {
  EndBar();
  out_ << text << std::endl;
}

bool TerminalView::Confirm(const std::string& question) {
  EndBar();
  out_ << question << " [y/N] " << std::flush;
  // The question is printed even when nobody is asked, so the output still shows what was
  // accepted.
  if (options_.assume_yes) {
    out_ << "y" << std::endl;
    return true;
  }
  std::string answer;
  // A failed read counts as No; the newline finishes the line the prompt was on.
  if (!std::getline(in_, answer)) {
    out_ << std::endl;
    return false;
  }
  std::string word;
  // Drops all white space and ignores case, so " Y " counts as "y". The casts are needed because
  // isspace and tolower are undefined for negative char values.
  for (char c : answer)
    if (!std::isspace(static_cast<unsigned char>(c))) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word == "y" || word == "yes";
}

void TerminalView::SetProgress(long long position, long long maximum) {
  if (position == 0 && maximum == 0) return EndBar();  // the bar back at 0 between steps
  Draw(RenderProgressBar(position, maximum, 30) + (maximum > 0 ? " of " + Megabytes(maximum) : ""));
}

void TerminalView::ShowUnpacking(bool shown) {
  EndBar();
  if (shown && options_.bars) err_ << update_texts::kUnpackingTitle << std::endl;
}

void TerminalView::SetUnpackProgress(int overall_percent, const std::string& file, int file_percent) {
  // Three dots and the last 37 bytes make 40, which keeps the end of the path, where the file's
  // own name is.
  std::string name = file.size() > 40 ? "..." + file.substr(file.size() - 37) : file;
  Draw(RenderProgressBar(overall_percent, 100, 30) + "  " + name + " " + std::to_string(file_percent) + "%");
}

void TerminalView::Draw(const std::string& line) {
  // With bars off drawn_ stays empty, so EndBar prints nothing either.
  if (!options_.bars || line == drawn_) return;
  // Back to the line's start; ESC [K clears what a longer line left.
  err_ << "\r" << line << "\x1b[K" << std::flush;
  drawn_ = line;
}

void TerminalView::EndBar() {
  // Without this check every memo line would put a blank line on standard error.
  if (drawn_.empty()) return;
  err_ << std::endl;
  drawn_.clear();
}

}  // namespace zeb
