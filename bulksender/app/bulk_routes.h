// The bulk sender's HTTP routes under /api/bulk/ (docs/api.md). Every
// change is announced on the event stream with the topic "bulk"; the page
// then reads GET /api/bulk/state again. Loop thread.
#pragma once

#include "bulksender/engine/bulk_sender.h"
#include "console/server/router.h"

namespace zeb {

void RegisterBulkRoutes(Router& router, BulkSender& sender);

// The page's state: the view, the message boxes and the window's title.
nlohmann::json BulkStateJson(const BulkSender& sender);

}  // namespace zeb
