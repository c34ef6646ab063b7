// "Number Import": numbers pasted one a line become guests. The lines are
// worked through in batches, each batch one transaction and one turn of the
// loop, so the console stays responsive and "Stop Import" is heard between
// batches; what a finished batch added stays. A line is a number when, its
// blanks removed, it is 3 to 20 digits with an optional leading "+"; a
// blank line is checked and adds nothing; anything else is refused, listed
// with its reason and never stored. A leading byte-order mark is dropped. A new guest is named "USER" and its own new ID.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/console_context.h"

namespace zeb {

inline constexpr std::size_t kFewestDigits = 3, kMostDigits = 20;
inline constexpr std::string_view kNotANumber = "not a number";
inline constexpr std::string_view kWrongLength = "a number has 3 to 20 digits";

// The line's number as the registry keys it, empty for a blank line, or
// nullopt with the reason for a line that is refused.
struct ImportedLine {
  std::optional<std::string> number;
  std::string_view refusal;
};
ImportedLine ReadImportedLine(std::string_view line);
std::optional<std::string> ImportedNumber(std::string_view line);

struct ImportProgress {
  std::int64_t lines = 0;    // "Numbers To Check : "
  std::int64_t checked = 0;  // "Numbers Checked : "
  std::int64_t added = 0;    // "Numbers Added: " (committed only)
  std::int64_t refused = 0;
  std::vector<std::string> refused_lines;  // the first kListedRefusals of them
  bool running = false;
  bool stopped = false;
  std::string error;  // the failure that ended the import, if one did
};

class NumberImport {
 public:
  static constexpr std::size_t kBatchLines = 1000;
  static constexpr std::size_t kListedRefusals = 200;

  explicit NumberImport(ConsoleContext& ctx) : ctx_(ctx) {}
  NumberImport(const NumberImport&) = delete;
  NumberImport& operator=(const NumberImport&) = delete;

  // "Add": starts on the text's lines (the first batch runs on the next
  // turn of the loop). Throws Refusal while an import runs.
  void Start(std::string_view text);
  // "Stop Import": no further batch starts.
  void Stop();

  const ImportProgress& progress() const { return progress_; }

 private:
  void RunBatch(std::uint64_t run);
  void Finish();
  void Tell();

  ConsoleContext& ctx_;
  std::vector<std::string> lines_;
  ImportProgress progress_;
  std::uint64_t run_ = 0;  // a batch posted for an earlier run does nothing
};

}  // namespace zeb
