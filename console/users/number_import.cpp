/*
 * Turns pasted text into guests without holding up the loop. Start splits the text and posts
 * RunBatch, which commits a slice of lines and posts itself again until the lines run out; Finish
 * then frees them and announces the end. progress_.checked doubles as the position of the next
 * slice, so it moves only after a commit.
 */
#include "console/users/number_import.h"

#include <exception>

#include "common/db/db_time.h"
#include "common/encoder/stored_text.h"
#include "console/users/users_texts.h"

namespace zeb {
namespace {

// The box's lines as a memo counts them: a final line break ends the last
// line rather than starting an empty one.
std::vector<std::string> SplitLines(std::string_view text) {
  // "a\r\n\nb\n" gives "a", "" and "b": empty lines in the middle count, an ending break adds
  // none.
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

ImportedLine ReadImportedLine(std::string_view line) {
  std::string digits;
  // Compared as unsigned so that bytes from 0x80 up are kept and refused later; as negative chars
  // they would be dropped like blanks.
  for (const char c : line)
    if (static_cast<unsigned char>(c) > ' ') digits += c;
  // A blank line gives an empty number, not nullopt, so RunBatch skips it without counting a
  // refusal.
  if (digits.empty()) return {std::string(), {}};
  const std::size_t first = digits.front() == '+' ? 1 : 0;
  if (first == digits.size()) return {std::nullopt, kNotANumber};
  for (std::size_t i = first; i < digits.size(); ++i)
    if (digits[i] < '0' || digits[i] > '9') return {std::nullopt, kNotANumber};
  const std::size_t count = digits.size() - first;
  if (count < kFewestDigits || count > kMostDigits) return {std::nullopt, kWrongLength};
  return {EncodeStoredText(digits), {}};
}

std::optional<std::string> ImportedNumber(std::string_view line) { return ReadImportedLine(line).number; }

void NumberImport::Start(std::string_view text) {
  if (progress_.running) throw Refusal(std::string(kImportRunning));
  // A file saved by a Windows editor starts with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  lines_ = SplitLines(text);
  progress_ = ImportProgress{.lines = static_cast<std::int64_t>(lines_.size()), .running = true};
  const std::uint64_t run = ++run_;
  Tell();
  ctx_.loop.post([this, run] { RunBatch(run); });
}

void NumberImport::Stop() {
  if (!progress_.running) return;
  progress_.stopped = true;
  Finish();
}

void NumberImport::RunBatch(std::uint64_t run) {
  // Catches a batch still waiting in the loop after Stop, even when a new import has started since
  // and running is true again.
  if (run != run_ || !progress_.running) return;
  const std::size_t begin = static_cast<std::size_t>(progress_.checked);
  const std::size_t end = std::min(lines_.size(), begin + kBatchLines);
  std::int64_t added = 0;
  // Refusals and additions are held locally until the commit, so a failed batch leaves the counts
  // as they were.
  std::vector<std::string> refused;
  try {
    Transaction transaction(ctx_.db);
    const std::string now = ToDbTime(ctx_.loop.wall_now());
    for (std::size_t i = begin; i < end; ++i) {
      const ImportedLine read = ReadImportedLine(lines_[i]);
      const std::optional<std::string>& number = read.number;
      if (!number) {
        refused.push_back(lines_[i] + " (" + std::string(read.refusal) + ")");
        continue;
      }
      // Runs inside the transaction and so sees rows this batch has inserted: a number pasted
      // twice is added once.
      if (number->empty() || ctx_.db.query_one("SELECT 1 FROM Numbers WHERE UserNumber = ? LIMIT 1", *number))
        continue;
      ctx_.db.execute(
          "INSERT INTO Numbers (UserNumber, SessionName, Joined, LastUsed, Banned) VALUES (?, ?, ?, ?, ?)", *number,
          ctx_.session.name, now, now, false);
      // The name needs the row's own ID, which exists only after the insert; read it before
      // anything else inserts.
      const std::int64_t id = ctx_.db.last_insert_id();
      ctx_.db.execute("UPDATE Numbers SET ScreenName = ? WHERE ID = ?", "USER" + std::to_string(id), id);
      ++added;
    }
    transaction.commit();
  } catch (const std::exception& failure) {
    ctx_.LogError(std::string(kImportErrorPrefix) + failure.what());
    progress_.error = failure.what();
    Finish();
    return;
  }
  progress_.checked = static_cast<std::int64_t>(end);
  progress_.added += added;
  ctx_.counters.UserCount += static_cast<int>(added);
  progress_.refused += static_cast<std::int64_t>(refused.size());
  // Lists the first 200 refusals only, while progress_.refused counts them all.
  for (std::string& line : refused)
    if (progress_.refused_lines.size() < kListedRefusals) progress_.refused_lines.push_back(std::move(line));
  // Also ends an import of empty text, where both sides are 0.
  if (end == lines_.size()) return Finish();
  Tell();
  ctx_.loop.post([this, run] { RunBatch(run); });
}

void NumberImport::Finish() {
  // Cleared before Tell, so the last message already says the import has ended.
  progress_.running = false;
  lines_.clear();
  lines_.shrink_to_fit();
  Tell();
  ctx_.notifier.Changed("users");
  ctx_.RefreshCounts();
}

void NumberImport::Tell() {
  const ImportProgress& p = progress_;
  ctx_.notifier.Changed("userimport", {{"lines", p.lines},
                                       {"checked", p.checked},
                                       {"added", p.added},
                                       {"refused", p.refused},
                                       {"running", p.running}});
}

}  // namespace zeb
