// RefreshCounts: brings the tab captions, the "  System Stats  " box and the
// "Total Users: " label up to date with the awaiting, stack and display
// queues. Pages are told what changed: "auth", "stack" and "displayed"
// (payload {"version":n}) when a queue's rows changed, "counts" when a
// caption or value did. Every subsystem that changes a queue, a request list
// or a counter calls it through ctx.RefreshCounts().
//
// The queues are not read for it: MessageStateWatch keeps their sizes and
// versions. Every ask within one turn of the loop makes one refresh at the
// turn's end, so an SMS that asks three times costs one. A write by another
// program is looked for at every page's read and otherwise once a second.
//
// REQUIRES: loop thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/db/message_state.h"
#include "common/db/message_states.h"
#include "console/core/collaborators.h"
#include "console/core/console_context.h"
#include "console/moderation/queue_changes.h"
#include "console/moderation/request_lists.h"

namespace zeb {

struct QueueCountsView {
  int awaiting = 0;
  int stack = 0;
  std::string auth_caption;    // " Authorise Messages (n) "
  std::string stack_caption;   // " Message Stack (n) "
  std::string operator_caption;  // " Operator Messages (n) "
  std::string birthday_caption;  // " Birthday Requests (n) "
  std::string request_caption;   // " Requests (n) "
  std::string private_caption;   // " Private Messages (n) "
  std::string total_users;       // "Total Users: n"
  // The "  System Stats  " box, top to bottom: caption and value.
  std::vector<std::pair<std::string, std::string>> stats;

  nlohmann::json ToJson() const;
  bool operator==(const QueueCountsView&) const = default;
};

class QueueCounts final : public CountsRefresher {
 public:
  QueueCounts(ConsoleContext& ctx, const RequestLists& lists);
  QueueCounts(const QueueCounts&) = delete;
  QueueCounts& operator=(const QueueCounts&) = delete;

  // Refreshes at the end of this loop turn.
  void RefreshCounts() override;
  // Refreshes at once: a page reading the counts or a queue gets them as
  // the table stands.
  void RefreshNow() { Refresh(true); }

  const QueueCountsView& view() const { return view_; }
  // As of the last refresh.
  const QueueChangeLog& awaiting_changes() const { return awaiting_changes_; }
  const QueueChangeLog& stack_changes() const { return stack_changes_; }
  std::uint64_t displayed_version() const { return watch_.version(StoredState(MessageState::kAuthorised)); }

 private:
  static constexpr Millis kLookAtOtherProgramsEvery{1000};
  void Refresh(bool look_at_other_programs);
  void Fold(bool look_at_other_programs);
  void Notify(std::uint64_t& last, std::uint64_t now, const char* topic);

  ConsoleContext& ctx_;
  const RequestLists& lists_;
  MessageStateWatch watch_;
  QueueChangeLog awaiting_changes_, stack_changes_;
  QueueCountsView view_;
  std::uint64_t told_auth_ = 0, told_stack_ = 0, told_displayed_ = 0;
  bool refreshed_ = false;
  bool posted_ = false;
  SteadyTime looked_at_other_programs_{};
  // A refresh posted by a QueueCounts that is gone by then does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zeb
