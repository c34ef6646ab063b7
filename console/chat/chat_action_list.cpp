#include "console/chat/chat_action_list.h"

namespace zeb {

ChatActionList::ChatActionList(Database& db) : db_(db) {
  // A new run (a new connection) starts with none; a second list on the
  // same connection (a test's next run) starts afresh too.
  db_.execute_script(
      "DROP TABLE IF EXISTS temp.ChatActions; CREATE TEMP TABLE ChatActions (Action TEXT PRIMARY KEY) WITHOUT ROWID;");
}

bool ChatActionList::Take(const std::string& action) {
  return db_.execute("INSERT OR IGNORE INTO temp.ChatActions (Action) VALUES (?)", action) == 1;
}

void ChatActionList::Forget(const std::string& action) {
  db_.execute("DELETE FROM temp.ChatActions WHERE Action = ?", action);
}

}  // namespace zeb
