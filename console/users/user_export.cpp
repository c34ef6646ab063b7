/*
 * Builds the guest CSV over several turns of the loop. Build sets up one Run with the header line
 * and both callbacks and posts the first Step; a Step appends one batch, then posts the next or
 * hands the text to done. The Run passes from turn to turn by shared_ptr, so two builds under way
 * at once share no text or position. The posted calls hold this, so the UserExport must live until
 * the last Step.
 */
#include "console/users/user_export.h"

#include <exception>
#include <memory>

#include "common/db/db_time.h"
#include "common/text/code_page.h"
#include "common/text/date_format.h"
#include "console/users/number_keys.h"
#include "console/users/users_texts.h"

namespace zeb {
namespace {

// Date and time in the short date and long time format; empty for an empty
// or unreadable value.
std::string DateTimeText(const Value& value) {
  if (value.is_null() || value.as_text().empty()) return {};
  try {
    const WallTime t = FromDbTime(value.as_text());
    return FormatShortDate(t) + " " + FormatLongTime(t);
  } catch (const DatabaseError&) {
    return {};
  }
}

}  // namespace

struct UserExport::Run {
  std::string csv;
  std::int64_t after_id = 0;
  std::function<void(std::string)> done;
  std::function<void(std::string)> failed;
};

void UserExport::Build(std::function<void(std::string csv)> done, std::function<void(std::string error)> failed) {
  auto run = std::make_shared<Run>();
  run->csv = std::string(kExportHeader) + "\r\n";
  run->done = std::move(done);
  run->failed = std::move(failed);
  ctx_.loop.post([this, run] { Step(run); });
}

void UserExport::Step(std::shared_ptr<Run> run) {
  std::int64_t rows = 0;
  try {
    Statement read = ctx_.db.prepare(
        "SELECT ID, UserNumber, ScreenName, SessionName, Joined, LastUsed FROM Numbers "
        "WHERE Banned = 0 AND ID > ? ORDER BY ID LIMIT ?");
    read.bind(1, run->after_id);
    read.bind(2, kBatchRows);
    while (read.step()) {
      ++rows;
      // The next batch starts after the last ID read, not at an offset, so rows deleted between
      // turns cannot shift others out of the export.
      run->after_id = read.column(0).as_int();
      std::string line = CsvField(ShownNumber(read.column(1).as_text()));
      line += ',' + CsvField(read.column(2).as_text());
      line += ',' + CsvField(read.column(3).as_text());
      line += ',' + CsvField(DateTimeText(read.column(4)));
      line += ',' + CsvField(DateTimeText(read.column(5)));
      run->csv += Utf8ToWindows1252(line) + "\r\n";
    }
  } catch (const std::exception& failure) {
    return run->failed(failure.what());
  }
  // A batch that is not full means the table has ended. With exactly 40000 guests two batches are
  // full and a third, empty one finishes the build.
  if (rows < kBatchRows) return run->done(std::move(run->csv));
  ctx_.loop.post([this, run] { Step(std::move(run)); });
}

}  // namespace zeb
