/*
 * Keeps the box's switches apart from the live options until they are saved, while texts go
 * straight into those options. Edit copies the live switches in, SetSwitches replaces the copy,
 * and Save stores the row and then makes the switches live.
 */
#include "console/campaigns/reply_settings.h"

#include "common/db/database.h"
#include "console/campaigns/campaign_texts.h"

namespace zeb {

ReplySettings::ReplySettings(ConsoleContext& ctx) : ctx_(ctx) {}

void ReplySettings::Changed() { ctx_.notifier.Changed("replies"); }

void ReplySettings::Edit() {
  // A second Edit must not reload the switches, or ticks not yet saved would be lost.
  if (editing_) return;
  const SetupOptions& o = ctx_.options;
  switches_ = {o.SendAuthorisedMsg, o.SendDisregardMsg, o.SendBannedMsg};
  editing_ = true;
  Changed();
}

void ReplySettings::SetText(ReplyKind kind, const std::string& text) {
  if (!editing_) throw Refusal(std::string(kRepliesNotEditing));
  CheckReplyText(text, "The reply");
  SetupOptions& o = ctx_.options;
  (kind == ReplyKind::kAuthorised ? o.AuthorisedSMSMsg
   : kind == ReplyKind::kDisregard ? o.DisregardSMSMsg
                                   : o.BannedSMSMsg) = text;
  Changed();
}

void ReplySettings::SetSwitches(const ReplySwitches& switches) {
  if (!editing_) throw Refusal(std::string(kRepliesNotEditing));
  switches_ = switches;
  Changed();
}

void ReplySettings::Save() {
  if (!editing_) throw Refusal(std::string(kRepliesNotEditing));
  SetupOptions& o = ctx_.options;
  ctx_.db.execute(
      "UPDATE Setup SET SendAuthorisedMsg = ?, AuthorisedSMSMsg = ?, SendDisregardMsg = ?, DisregardSMSMsg = ?, "
      "SendBannedMsg = ?, BannedSMSMsg = ? WHERE rowid = (SELECT MIN(rowid) FROM Setup)",
      switches_.SendAuthorisedMsg, o.AuthorisedSMSMsg, switches_.SendDisregardMsg, o.DisregardSMSMsg,
      switches_.SendBannedMsg, o.BannedSMSMsg);
  // Reached only once the row is stored; if the UPDATE throws, the live switches are unchanged and
  // the box stays open.
  o.SendAuthorisedMsg = switches_.SendAuthorisedMsg;
  o.SendDisregardMsg = switches_.SendDisregardMsg;
  o.SendBannedMsg = switches_.SendBannedMsg;
  editing_ = false;
  Changed();
}

void ReplySettings::CommitPendingEdits() {
  if (editing_) Save();
}

}  // namespace zeb
