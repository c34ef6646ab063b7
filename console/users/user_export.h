// "Export User Database": every guest who is not banned as CSV lines ended
// by CR LF, under the header line, in ID order. Fields are quoted as
// RFC 4180 says where they hold a comma, a quote or a line break, so a name
// with a comma reads back whole. The text is Windows-1252, as the console's
// files for outside programs are. The rows are read in batches through the
// loop, so a million guests never hold the loop for long.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/text/csv_field.h"
#include "console/core/console_context.h"

namespace zeb {


class UserExport {
 public:
  static constexpr std::int64_t kBatchRows = 20000;

  explicit UserExport(ConsoleContext& ctx) : ctx_(ctx) {}

  // Builds the file and calls done with its text (or failed with the
  // failure's text) on a later turn of the loop.
  void Build(std::function<void(std::string csv)> done, std::function<void(std::string error)> failed);

 private:
  struct Run;
  void Step(std::shared_ptr<Run> run);

  ConsoleContext& ctx_;
};

}  // namespace zeb
