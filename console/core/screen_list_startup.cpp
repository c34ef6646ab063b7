/*
 * Writes placeholder rows into Messages and copies the rows of the display query into
 * ctx.displayed. The two meet only in the database: new placeholders reach the screen list through
 * a later ReadDisplayedMessages, so a caller that wants them shown inserts first.
 */
#include "console/core/screen_list_startup.h"

#include "common/db/message_state.h"
#include "common/db/db_time.h"
#include "common/db/queries.h"
#include "console/core/console_context.h"

namespace zeb {
namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string BlankMessageText(const ConsoleContext& ctx) {
  // A blank MessageText leaves a leading space before the number.
  return Trimmed(ctx.settings.setup.MessageText) + " " + ctx.settings.setup.Number;
}

void PopulateBlankMessages(ConsoleContext& ctx, int n) {
  const std::string text = BlankMessageText(ctx);
  Transaction transaction(ctx.db);
  for (int i = 0; i < n; ++i)
    ctx.db.execute(
        "INSERT INTO Messages (Number, UserID, User, Gender, Msg, Time, State, TimeStamp) "
        "VALUES ('', '', '', '', ?, '', ?, ?)",
        text, StoredState(MessageState::kAuthorised), ToDbTime(ctx.loop.wall_now()));
  transaction.commit();
}

void ReadDisplayedMessages(ConsoleContext& ctx) {
  const int n = ctx.DisplayCount;
  const auto rows = ctx.db.query(queries::DisplayMsgQuery(n));
  // Cleared only once the query has returned, so a query that throws leaves the old list standing.
  ctx.displayed.Clear(n);
  int k = 1;
  for (const Row& row : rows) {
    TMessages& entry = ctx.displayed.entry(k++);
    entry.id = row["id"].as_text();
    entry.Number = row["Number"].as_text();
    entry.UserID = row["UserID"].as_text();
    entry.User = row["User"].as_text();
    // A NULL Gender keeps the value the entry had after Clear.
    if (!row["Gender"].is_null()) entry.Gender = row["Gender"].as_text();
    entry.Msg = row["Msg"].as_text();
    entry.Time = row["Time"].as_text();
    entry.BubbleTracker = static_cast<std::int32_t>(row["BubbleTracker"].as_int());
  }
}

}  // namespace zeb
