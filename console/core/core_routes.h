// The console core's API (docs/api.md, "Console core"): the console state
// (title, labels, pending message boxes, start-up progress, dialogs), the
// session dialog, the terms dialog, "Exit", page visibility and the
// acknowledgement of message boxes. Loop thread.
#pragma once

#include <nlohmann/json.hpp>

namespace zeb {

class BrowserSession;
class MainWindow;
class Router;
struct ConsoleContext;

void RegisterCoreRoutes(Router& router, ConsoleContext& ctx, MainWindow& main_window);

// What GET /api/state answers, for the page of this browser session.
nlohmann::json ConsoleStateJson(const ConsoleContext& ctx, MainWindow& main_window, const BrowserSession* session);

}  // namespace zeb
