// The update manager on a terminal: memo lines and message boxes on standard
// output, the status bar and the progress bars on standard error (a bar
// redrawn in place, only when that is a terminal), questions answered on
// standard input ("y" or "yes" for Yes; anything else, or the end of the
// input, for No).
#pragma once

#include <iosfwd>
#include <string>

#include "updatemanager/engine/update_manager.h"

namespace zeb {

// "[##########----------]  50%" for a bar of width characters between the
// brackets; with maximum 0 (size unknown) the bytes so far instead of a share.
std::string RenderProgressBar(long long position, long long maximum, int width);

class TerminalView final : public UpdaterView {
 public:
  struct Options {
    bool bars = false;        // draw progress bars (standard error is a terminal)
    bool assume_yes = false;  // --yes
  };
  TerminalView(std::istream& in, std::ostream& out, std::ostream& err, Options options);

  void ClearMemo() override {}
  void AddMemoLine(const std::string& line) override;
  void ShowStatus(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& question) override;
  void SetProgress(long long position, long long maximum) override;
  void ShowUnpacking(bool shown) override;
  void SetUnpackProgress(int overall_percent, const std::string& file, int file_percent) override;

 private:
  void Draw(const std::string& line);
  void EndBar();

  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  Options options_;
  std::string drawn_;  // the bar line on screen, empty when none
};

}  // namespace zeb
