// The composition root of ZebConsole: builds the program-wide context (the
// real event loop, the data home, settings, database, logs, window state,
// the notifier that feeds the server's event stream), constructs every
// subsystem, connects them through ctx.with and the lifecycle hooks, and
// registers every subsystem's routes. main.cpp only parses the command line
// and calls Run().
//
// To wire a subsystem in: add its member and one marked block to
// ConsoleSubsystems (console_subsystems.h), and its routes in one marked
// block of RegisterRoutes() in console_app.cpp. Keep to your own block.
//
// REQUIRES: constructed and run on the main thread, which becomes the loop
// thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/asio/signal_set.hpp>

#include "common/db/database.h"
#include "common/logs/event_logs.h"
#include "common/loop/real_event_loop.h"
#include "common/loop/timer.h"
#include "common/settings/paths.h"
#include "common/settings/settings.h"
#include "console/app/console_subsystems.h"
#include "console/core/console_context.h"
#include "console/core/console_ui.h"
#include "console/core/event_stream_notifier.h"
#include "console/core/kiosk_output.h"
#include "console/core/lifecycle_hooks.h"
#include "console/core/power_off.h"
#include "console/core/setup_options.h"
#include "console/core/startup_progress.h"
#include "console/core/update_check.h"
#include "console/core/updater_close.h"
#include "console/consolelocks/setup_option_controls.h"
#include "console/consolelocks/timers_reset.h"
#include "console/pairing/pairing_routes.h"
#include "console/server/event_stream.h"
#include "console/server/http_server.h"
#include "console/server/router.h"

namespace zeb {

struct ConsoleOptions {
  std::filesystem::path home;      // --home DIR (default DataHome::DefaultRoot())
  std::string listen;              // --listen HOST:PORT; empty: the "WEB" Listen setting
  std::string venue_listen;        // --venue-listen HOST:PORT; empty: the "WEB" VenueListen setting
  bool demo = false;               // --demo: seed the home as a demo home
  std::filesystem::path assets;    // --assets DIR; empty: found beside the program
  std::filesystem::path web_root;  // --web DIR (the built front end); empty: found beside the program
  std::filesystem::path program;   // the running program's path
  // --install-autostart / --remove-autostart: set up start at log-in and end.
  enum class Autostart { kNone, kInstall, kRemove } autostart = Autostart::kNone;
};

// The console's address is not valid or cannot be listened on (taken).
class ListenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The passwords a --demo home starts with (printed, and shown in the password box).
inline constexpr std::string_view kDemoSystemPassword = "demo-system";
inline constexpr std::string_view kDemoManagerPassword = "demo-manager";

// Throws std::invalid_argument (what(): the problem) for an unknown option
// or a missing value.
ConsoleOptions ParseConsoleCommandLine(int argc, const char* const* argv);

class ConsoleApp {
 public:
  // Seeds the home when new (or for --demo), opens the database and logs and
  // builds every subsystem. Throws on a home that cannot be used.
  explicit ConsoleApp(ConsoleOptions options);
  ~ConsoleApp();
  ConsoleApp(const ConsoleApp&) = delete;
  ConsoleApp& operator=(const ConsoleApp&) = delete;

  // Starts the server and start-up; returns when the console has closed
  // ("Exit", "I Dissagree", SIGINT or SIGTERM). The exit code. Throws
  // ListenError when the server cannot listen.
  int Run();

 private:
  void BuildSubsystems();
  void RegisterRoutes();
  void UseDemoPasswords();
  void Closed();
  // FormClose as on a signal: never the install-mode power-off of "Exit".
  void CloseWithoutPowerOff();
  void ShowKiosk();
  void ShowConsoleWindow();

  ConsoleOptions options_;
  RealEventLoop loop_;
  DataHome home_;
  Settings settings_;
  SetupOptions setup_options_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<EventLogs> logs_;
  EventStream events_;
  EventStreamNotifier notifier_;
  ConsoleUi ui_;
  std::unique_ptr<ConsoleContext> ctx_;
  LifecycleHooks hooks_;
  StartupProgress progress_;
  CurlDownloader downloader_;
  std::unique_ptr<CommandPowerOff> power_off_;
  Router router_;
  std::unique_ptr<HttpServer> server_;
  boost::asio::signal_set signals_;
  Timer quit_timer_;
  bool quitting_ = false;  // Closed() has run

  KioskOutput kiosk_;
  KioskOutput console_window_{kDefaultConsoleCommand};
  // Every subsystem, built and wired (console_subsystems.h).
  std::unique_ptr<ConsoleSubsystems> parts_;
  // The update manager closes the console before it installs.
  std::unique_ptr<UpdaterClose> updater_close_;
  // System Setup's option controls and the timers reset on the logo.
  std::unique_ptr<SetupOptionControls> option_controls_;
  std::unique_ptr<TimersReset> timers_reset_;
  // Pairing phones by QR code, and what HTTPS listeners present.
  std::unique_ptr<Pairing> pairing_;
  void PrepareTls(ServerOptions& server_options);
  // Where a phone reaches the console: the first HTTPS listener's origin.
  std::string VenueOrigin() const;
};

}  // namespace zeb
