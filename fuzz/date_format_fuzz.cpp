// Date formats come from settings and templates, short dates from settings
// files and the operator, stored times from the database: formatting any
// format at any time, and parsing any short date or stored time, must not
// fail, and what parses formats back to itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "common/db/database.h"
#include "common/db/db_time.h"
#include "common/text/date_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // From the toolkit's zero date to well past any night this program sees.
  const auto seconds = input.ConsumeIntegralInRange<std::int64_t>(-2209161600LL, 7258118400LL);
  const zeb::WallTime when = zeb::WallTime(std::chrono::seconds(seconds));
  const std::string date_text = input.ConsumeRandomLengthString(32);
  const std::string format = input.ConsumeRemainingBytesAsString();

  (void)zeb::FormatDateTime(format, when);
  if (auto parsed = zeb::TryParseShortDate(date_text)) {
    // A date that parses is a midnight that formats and parses to itself.
    const std::string shown = zeb::FormatShortDate(*parsed);
    auto again = zeb::TryParseShortDate(shown);
    if (!again || *again != *parsed) std::abort();
  }
  (void)zeb::ParseShortDate(date_text);
  // Times stored in the database, which other programs and hands may write.
  try {
    const zeb::WallTime stored = zeb::FromDbTime(date_text);
    if (zeb::FromDbTime(zeb::ToDbTime(stored)) != stored) std::abort();
  } catch (const zeb::DatabaseError&) {
  }
  return 0;
}
