// The "   Outgoing SMS for received messages   " box: the three automatic
// replies that moderation queues when the operator authorises, disregards
// or bans (each a switch and a text of the Setup row). "Edit" opens the
// box; a text typed there is what the next reply sends at once, while the
// switches take effect only with "Save", which stores the row.
// CommitPendingEdits saves an open box. Pages are told under "replies".
//
// Throws Refusal while the box is not being edited,
// std::invalid_argument for a text over 160 characters and DatabaseError
// when the row cannot be stored.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <string>

#include "console/core/console_context.h"

namespace zeb {

enum class ReplyKind { kAuthorised, kDisregard, kBanned };

struct ReplySwitches {
  bool SendAuthorisedMsg = false;
  bool SendDisregardMsg = false;
  bool SendBannedMsg = false;
};

class ReplySettings {
 public:
  explicit ReplySettings(ConsoleContext& ctx);
  ReplySettings(const ReplySettings&) = delete;
  ReplySettings& operator=(const ReplySettings&) = delete;

  bool editing() const { return editing_; }
  // The switches as the box shows them: ticked but not yet saved while editing.
  const ReplySwitches& switches() const { return switches_; }

  void Edit();
  // The kind's text in memory at once.
  void SetText(ReplyKind kind, const std::string& text);
  void SetSwitches(const ReplySwitches& switches);
  // The switches into memory; the row stored; the box closed.
  void Save();
  void CommitPendingEdits();

 private:
  void Changed();

  ConsoleContext& ctx_;
  bool editing_ = false;
  ReplySwitches switches_;
};

}  // namespace zeb
