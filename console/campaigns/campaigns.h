// The SMS campaign subsystem as the composition root builds it: riraZEZA
// keyword replies (TagReplies, with its editor TagEditor) over one random
// source, zivudiVEVE groups (Groups) and the automatic moderation replies
// (ReplySettings). The intake reaches the first two through its dispatch
// table, wired in console/app/campaign_dispatch.h.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <memory>

#include "common/random/random_source.h"
#include "console/campaigns/groups.h"
#include "console/campaigns/reply_settings.h"
#include "console/campaigns/tag_editor.h"
#include "console/campaigns/tag_replies.h"
#include "console/core/console_context.h"

namespace zeb {

class Campaigns final : public PendingEdits {
 public:
  explicit Campaigns(ConsoleContext& ctx,
                     std::unique_ptr<RandomSource> random = std::make_unique<SodiumRandomSource>())
      : ctx(ctx), random_(std::move(random)), tags(ctx, *random_), tag_editor(ctx, tags), groups(ctx), replies(ctx) {}
  ~Campaigns() override {
    if (ctx.with.edits == this) ctx.with.edits = nullptr;
  }
  Campaigns(const Campaigns&) = delete;
  Campaigns& operator=(const Campaigns&) = delete;

  // CommitPendingEdits: a tag or the reply box being edited is saved.
  void CommitPendingEdits() override {
    tag_editor.CommitPendingEdits();
    replies.CommitPendingEdits();
  }

  ConsoleContext& ctx;

 private:
  std::unique_ptr<RandomSource> random_;

 public:
  TagReplies tags;
  TagEditor tag_editor;
  Groups groups;
  ReplySettings replies;
};

}  // namespace zeb
