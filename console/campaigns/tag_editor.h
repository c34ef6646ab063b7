// The riraZEZA box of the Manager panel: the tag grid and one row's fields
// with "Add", "Edit", "Save", "Cancel" and "Delete". The edit lives here,
// not in a page, so ReplyToTag knows the table is busy, a reload shows the
// edit again and CommitPendingEdits can save it.
//
// Operator mistakes throw Refusal (the message box text) or
// std::invalid_argument (a field the row cannot hold); a failed save is
// logged as "SaveTagBtnClick - ", leaves the editor browsing and throws
// DatabaseError.
//
// REQUIRES: loop thread; ctx and replies outlive it.
#pragma once

#include <cstdint>

#include "console/campaigns/tag_replies.h"
#include "console/campaigns/tag_table.h"
#include "console/core/console_context.h"

namespace zeb {

enum class TagEditMode { kBrowsing, kAdding, kEditing };

// The fields the operator types; the counts are the editor's to keep.
struct TagFields {
  std::string castWORD;
  bool Active = true;
  std::string Reply;
  std::int64_t ReplyLimit = 0;
  bool ChanceWin = false;
  std::int64_t ChanceWinLimit = 0;
  std::string NoWinReply;
};

class TagEditor {
 public:
  TagEditor(ConsoleContext& ctx, TagReplies& replies);
  TagEditor(const TagEditor&) = delete;
  TagEditor& operator=(const TagEditor&) = delete;

  TagEditMode mode() const { return mode_; }
  bool editing() const { return mode_ != TagEditMode::kBrowsing; }
  // The row being added or edited. REQUIRES: editing().
  const TagRow& draft() const { return draft_; }

  // A new active row with both counts at 0.
  void Add();
  void Edit(std::int64_t id);
  // Takes the fields typed so far. Ticking "Active" restarts both counts.
  void Change(const TagFields& fields);
  // Stores the row and rebuilds ActiveTags.
  void Save();
  void Cancel();
  // After the operator's Yes; ActiveTags is rebuilt.
  void Delete(std::int64_t id);
  // Saves a row being added or edited, as "Save" does.
  void CommitPendingEdits();

 private:
  void SetMode(TagEditMode mode);
  void Changed();

  ConsoleContext& ctx_;
  TagReplies& replies_;
  TagEditMode mode_ = TagEditMode::kBrowsing;
  TagRow draft_;
};

}  // namespace zeb
