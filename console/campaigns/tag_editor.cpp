/*
 * Edits one riraZEZA row at a time through a draft in memory. Add or Edit fills the draft, Change
 * checks and updates it, and Save stores it and reloads the active tags; Cancel only leaves the
 * edit. SetMode passes the editing state on to TagReplies.
 */
#include "console/campaigns/tag_editor.h"

#include "common/db/database.h"
#include "console/campaigns/campaign_texts.h"

namespace zeb {

TagEditor::TagEditor(ConsoleContext& ctx, TagReplies& replies) : ctx_(ctx), replies_(replies) {}

void TagEditor::Changed() { ctx_.notifier.Changed("tags"); }

void TagEditor::SetMode(TagEditMode mode) {
  mode_ = mode;
  // Runs after mode_ is set, because editing() is answered from the new mode.
  replies_.set_table_editing(editing());
  Changed();
}

void TagEditor::Add() {
  if (editing()) throw Refusal(std::string(kTagEditing));
  draft_ = TagRow{};
  SetMode(TagEditMode::kAdding);
}

void TagEditor::Edit(std::int64_t id) {
  if (editing()) throw Refusal(std::string(kTagEditing));
  std::optional<TagRow> row = TagById(ctx_.db, id);
  if (!row) throw Refusal(std::string(kNoSuchTag));
  draft_ = *std::move(row);
  SetMode(TagEditMode::kEditing);
}

// All checks come before the first assignment, so a refused change leaves the whole draft as it
// was.
void TagEditor::Change(const TagFields& fields) {
  if (!editing()) throw Refusal(std::string(kTagNotEditing));
  if (!IsLettersAndDigits(fields.castWORD)) throw std::invalid_argument("Tag Word takes letters and digits only");
  CheckReplyText(fields.Reply, "Tag Back Message");
  CheckReplyText(fields.NoWinReply, "No win responce");
  if (fields.ReplyLimit < 0 || fields.ChanceWinLimit < 0)
    throw std::invalid_argument("A limit is a whole number, 0 for no limit");
  if (fields.Active && !draft_.Active) {
    // Re-activating a tag restarts its campaign.
    draft_.RepliesSend = 0;
    draft_.ChanceWinRepliesSend = 0;
  }
  draft_.castWORD = fields.castWORD;
  draft_.Active = fields.Active;
  draft_.Reply = fields.Reply;
  draft_.ReplyLimit = fields.ReplyLimit;
  draft_.ChanceWin = fields.ChanceWin;
  draft_.ChanceWinLimit = fields.ChanceWinLimit;
  draft_.NoWinReply = fields.NoWinReply;
  Changed();
}

void TagEditor::Save() {
  if (!editing()) throw Refusal(std::string(kTagNotEditing));
  // The edit is closed before storing, so a failed save leaves the editor browsing and not stuck
  // in an edit of a deleted row.
  SetMode(TagEditMode::kBrowsing);
  try {
    if (!StoreTag(ctx_.db, draft_)) throw DatabaseError("the riraZEZA word was deleted while it was edited");
    replies_.LoadActiveTags();
  } catch (const DatabaseError& failure) {
    ctx_.LogError(std::string(kSaveTagLog) + failure.what());
    throw;
  }
  Changed();
}

void TagEditor::Cancel() {
  if (editing()) SetMode(TagEditMode::kBrowsing);
}

void TagEditor::Delete(std::int64_t id) {
  if (editing()) throw Refusal(std::string(kTagEditing));
  DeleteTag(ctx_.db, id);
  // Without the reload, TagReplies would go on working from a list that includes the deleted word.
  replies_.LoadActiveTags();
  Changed();
}

void TagEditor::CommitPendingEdits() {
  if (editing()) Save();
}

}  // namespace zeb
