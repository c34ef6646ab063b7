// RefreshCounts: re-reads the awaiting, stack and display queries and brings
// the tab captions, the "  System Stats  " box and the "Total Users: " label
// up to date. Pages are told what changed: "auth", "stack" and "displayed"
// when a queue's rows changed, "counts" when a caption or value did. Every
// subsystem that changes a queue, a request list or a counter calls it
// through ctx.RefreshCounts().
//
// REQUIRES: loop thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/core/collaborators.h"
#include "console/core/console_context.h"
#include "console/moderation/display_rotation.h"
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
};

class QueueCounts final : public CountsRefresher {
 public:
  // rotation: whose display-grid query the "Displayed messages " tab shows.
  QueueCounts(ConsoleContext& ctx, const RequestLists& lists, const DisplayRotation& rotation);
  QueueCounts(const QueueCounts&) = delete;
  QueueCounts& operator=(const QueueCounts&) = delete;

  void RefreshCounts() override;
  const QueueCountsView& view() const { return view_; }

 private:
  ConsoleContext& ctx_;
  const RequestLists& lists_;
  const DisplayRotation& rotation_;
  QueueCountsView view_;
  nlohmann::json last_counts_;
  std::string last_auth_, last_stack_, last_displayed_;
  bool refreshed_ = false;
};

}  // namespace zeb
