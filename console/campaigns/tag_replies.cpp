/*
 * Decides whether a texted tag gets an answer and which text goes out. ReplyToTag reads the row
 * fresh from the table, runs through the reasons not to answer, lets Wins choose between the two
 * texts of a chance tag, queues the SMS and then records the reply.
 */
#include "console/campaigns/tag_replies.h"

#include "common/encoder/stored_text.h"
#include "console/campaigns/campaign_texts.h"
#include "console/campaigns/tag_table.h"

namespace zeb {

TagReplies::TagReplies(ConsoleContext& ctx, RandomSource& random) : ctx_(ctx), random_(random) {}

void TagReplies::LoadActiveTags() {
  if (table_editing_) return;
  active_tags_ = ActiveTagWords(ctx_.db);
  if (listener_) listener_(active_tags_);
}

bool TagReplies::Wins(const TagRow& row) {
  bool win = random_.Uniform(100) <= 50;  // 0 to 50 of 0 to 99: 51 in 100
  // The limit overrides the draw: with a limit of 3 and 3 wins counted, a lucky draw still loses.
  if (row.ChanceWinLimit > 0 && row.ChanceWinRepliesSend >= row.ChanceWinLimit) win = false;
  return win;
}

TagOutcome TagReplies::ReplyToTag(const std::string& stored_number, const std::string& tag) {
  if (table_editing_) return TagOutcome::kNotAnswered;
  if (!ctx_.settings.setup.AM && answered_.contains({stored_number, tag})) return TagOutcome::kAlreadyAnswered;
  const std::optional<TagRow> row = FindTag(ctx_.db, tag);
  if (!row) {
    ctx_.LogError(std::string(kReplyToTagLog) + "the riraZEZA word " + tag + " no longer exists");
    return TagOutcome::kFailed;
  }
  if (!row->Active) return TagOutcome::kNotAnswered;
  // Reached or passed: a limit lowered below the replies sent stops the tag too.
  if (row->ReplyLimit > 0 && row->RepliesSend >= row->ReplyLimit) return TagOutcome::kLimitReached;

  std::string text = row->Reply;
  if (row->ChanceWin) {
    const bool win = Wins(*row);
    if (!win) text = row->NoWinReply;
    // A win is counted only while a win limit is set, so wins made without one do not use up a
    // limit set later.
    if (row->ChanceWinLimit > 0 && win) SetChanceWinRepliesSend(ctx_.db, row->castWORD, row->ChanceWinRepliesSend + 1);
  }
  // Sent as it stands, even when empty.
  if (ctx_.with.sms) ctx_.with.sms->QueueSMS("+" + DecodeStoredText(stored_number), text);
  if (row->ReplyLimit > 0) SetRepliesSend(ctx_.db, row->id, row->RepliesSend + 1);

  // sent_list_ keeps the replies in order, repeats included, while answered_ holds each pair once
  // for the lookup at the top.
  sent_list_.push_back({stored_number, tag});
  answered_.insert({stored_number, tag});
  ++ctx_.counters.SessionRiraZezaCount;
  ctx_.RefreshCounts();
  ctx_.notifier.Changed("tags");
  return TagOutcome::kReplied;
}

}  // namespace zeb
