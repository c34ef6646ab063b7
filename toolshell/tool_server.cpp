#include "toolshell/tool_server.h"

#include <csignal>
#include <system_error>

#include "console/server/host_policy.h"
#include "common/settings/shared_files.h"
#include "console/server/static_files.h"

namespace zeb {

namespace fs = std::filesystem;

void CheckLoopbackListen(const std::string& listen) {
  std::optional<ListenAddress> address = parse_listen_address(listen);
  if (!address) throw std::invalid_argument("--listen needs HOST:PORT, e.g. 127.0.0.1:8766");
  if (!HostPolicy(address->host, address->port).loopback()) {
    throw std::invalid_argument("--listen " + listen +
                                ": the tool serves this PC only; give a loopback address such as 127.0.0.1");
  }
}

std::string ToolCookieName(std::string_view page) {
  return "zeb_" + fs::path(page).stem().string() + "_session";
}

fs::path FindToolWebRoot(const fs::path& explicit_dir) {
  if (!explicit_dir.empty()) return explicit_dir;
  // Gives an empty path when no folder is found; that is not an error here.
  return FindSharedFolder(kSharedWeb, RunningProgram()).value_or(fs::path());
}

// The signals are caught from construction on; one that arrives before RunUntilSignal is queued by
// the signal_set and delivered to its wait.
ToolServer::ToolServer(RealEventLoop& loop, ToolPageOptions options)
    : loop_(loop), options_(std::move(options)), events_(loop_), signals_(loop_.io(), SIGINT, SIGTERM, SIGHUP) {
  CheckLoopbackListen(options_.listen);
  if (options_.web_root.empty()) options_.web_root = FindToolWebRoot({});
}

ToolServer::~ToolServer() {
  // server_ is still null when Start was never reached.
  if (server_) server_->stop();
}

void ToolServer::Start() {
  const fs::path root = options_.web_root;
  const std::string page = options_.page;
  router_.add(Method::Get, "/", [root, page](const Request&) { return ServeFileFrom(root, page); });
  router_.add_prefix(Method::Get, "/assets/",
                     [root](const Request& request) { return ServeFileFrom(root / "assets", request.path_rest); });
  ServerOptions server_options;
  server_options.listen = options_.listen;
  server_options.log_error = options_.log_error;
  server_options.cookie_name = ToolCookieName(page);
  server_ = std::make_unique<HttpServer>(loop_, router_, events_, std::move(server_options));
  server_->start();
}

void ToolServer::RunUntilSignal(const std::function<void()>& on_stop) {
  signals_.async_wait([this, on_stop](const boost::system::error_code& error, int) {
    // An error means the wait was cancelled, not that a signal came.
    if (error) return;
    // The tool's own stop step runs first, while the event streams and the server are still up.
    if (on_stop) on_stop();
    events_.close_all();
    server_->stop();
    loop_.quit();
  });
  loop_.run();
}

}  // namespace zeb
