// The intake's "riraZEZA", "joingroup" and "leavegroup" kinds go to the
// campaigns, and the intake matches texts against the campaign's ActiveTags.
// Here, in the composition root, because the campaigns folder knows nothing
// of the intake.
//
// A tag that does not answer while the editor is busy, and a group command
// naming no group, are declined, so the intake records them in the
// dropped-SMS log.
//
// REQUIRES: loop thread; campaigns and intake outlive the table's use.
#pragma once

#include "console/campaigns/campaigns.h"
#include "console/intake/intake.h"

namespace zeb {

inline Dispatched TagDispatched(TagOutcome outcome) {
  switch (outcome) {
    case TagOutcome::kReplied:
    case TagOutcome::kAlreadyAnswered: return Dispatched::kTaken;
    case TagOutcome::kLimitReached: return Dispatched::kEndsHere;
    case TagOutcome::kNotAnswered: return Dispatched::kDeclined;
    case TagOutcome::kFailed: break;
  }
  return Dispatched::kFailed;
}

inline Dispatched GroupDispatched(GroupCommand outcome) {
  switch (outcome) {
    case GroupCommand::kDone: return Dispatched::kTaken;
    case GroupCommand::kNoSuchGroup: return Dispatched::kDeclined;
    case GroupCommand::kFailed: break;
  }
  return Dispatched::kFailed;
}

inline void RegisterCampaignDispatch(Intake& intake, Campaigns& campaigns) {
  campaigns.tags.set_active_tags_listener(
      [&intake](const std::vector<std::string>& tags) { intake.SetActiveTags(tags); });
  DispatchTable& table = intake.dispatch();
  table.Set(MessageKind::kRiraZeza, [&campaigns](const IncomingMessage& message) {
    return TagDispatched(campaigns.tags.ReplyToTag(message.stored_number, message.tag_word));
  });
  table.Set(MessageKind::kJoinGroup, [&campaigns](const IncomingMessage& message) {
    return GroupDispatched(campaigns.groups.JoinGroup(message.stored_number, message.text));
  });
  table.Set(MessageKind::kLeaveGroup, [&campaigns](const IncomingMessage& message) {
    return GroupDispatched(campaigns.groups.LeaveGroup(message.stored_number, message.text));
  });
}

}  // namespace zeb
