/*
 * Builds the update manager and its page from the command line, serves the page on an event loop
 * until a signal arrives, then closes the manager. Page and server need each other: the routes
 * call the page, and the page announces its changes through the server. The page is therefore made
 * first, with a callback that looks the server up when it runs.
 */
#include "updatemanager/page/page_app.h"

#include <iostream>

#include "toolshell/tool_server.h"
#include "updatemanager/cli/updater_cli.h"
#include "updatemanager/page/updater_page.h"
#include "updatemanager/page/updater_routes.h"

namespace zeb {

int RunUpdaterPage(const UpdaterCommandLine& line, const ConsoleCloseOptions& console_close) {
  const DataHome home(line.home.empty() ? DataHome::DefaultRoot() : line.home);
  std::optional<UpdateManagerOptions> options = ReadUpdaterOptions(home, line, std::cerr);
  if (!options) return 1;
  RealEventLoop loop;
  // Declared before the page so that it is destroyed after it: the page's callback refers to this
  // pointer.
  std::unique_ptr<ToolServer> server;
  auto manager = std::make_shared<UpdateManager>(home, *std::move(options));
  UpdaterPage page(loop, manager, console_close, [&server] {
    if (server) server->events().notify("updatemanager", nlohmann::json::object());
  });
  server = std::make_unique<ToolServer>(
      loop, ToolPageOptions{.page = "updatemanager.html",
                            .listen = line.listen,
                            .web_root = FindToolWebRoot(line.web_root),
                            .log_error = [](const std::string& text) { std::cerr << "HttpServer - " << text << "\n"; }});
  RegisterUpdaterRoutes(server->router(), page, UpdaterCaption());
  server->Start();
  page.Start();
  std::cout << "ZebUpdateManager " << ZEB_VERSION << " on " << home.root().string() << "\n"
            << "Update manager: " << server->origin() << "/" << std::endl;
  server->RunUntilSignal([&] { page.Cancel(); });
  manager->Close();
  return 0;
}

}  // namespace zeb
