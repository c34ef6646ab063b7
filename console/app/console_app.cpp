#include "console/app/console_app.h"

#include <unistd.h>

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <csignal>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "common/settings/shared_files.h"
#include "common/text/date_format.h"
#include "common/tls/certificate_authority.h"
#include "console/consolelocks/first_password_routes.h"
#include "console/consolelocks/lock_routes.h"
#include "console/consolelocks/setup_option_routes.h"
#include "console/consolelocks/timers_reset_routes.h"
#include "console/consolelocks/user_guide_route.h"
#include "console/core/core_routes.h"
#include "console/core/home_seeding.h"
#include "console/core/kiosk_browser.h"
#include "console/core/update_settings_routes.h"
#include "console/core/version.h"
#include "console/intake/word_filter_routes.h"
#include "console/gsm/gsm_routes.h"
#include "console/moderation/moderation_routes.h"
#include "console/output/output_routes.h"
#include "console/pictures/picture_routes.h"
#include "console/pairing/pairing_routes.h"
#include "console/campaigns/campaign_routes.h"
#include "console/app/option_wiring.h"
#include "console/app/panel_close_routes.h"
#include "console/voting/voting_routes.h"
#include "console/chat/chat_routes.h"
#include "console/users/users_routes.h"
#include "console/slideshows/slideshow_routes.h"
#include "console/video/video_routes.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

std::string OptionValue(int& i, int argc, const char* const* argv, std::string_view name) {
  const std::string_view arg = argv[i];
  if (arg.size() > name.size() && arg[name.size()] == '=') return std::string(arg.substr(name.size() + 1));
  if (i + 1 >= argc) throw std::invalid_argument(std::string(name) + " needs a value");
  return argv[++i];
}

// The built front end: explicit, else the installed or built one.
fs::path FindWebRoot(const fs::path& explicit_dir, const fs::path& program) {
  if (!explicit_dir.empty()) return explicit_dir;
  return FindSharedFolder(kSharedWeb, program).value_or(fs::path());
}

// A new home must come up: the folders the database and the logs live in.
DataHome PrepareHome(const ConsoleOptions& options) {
  DataHome home(options.home.empty() ? DataHome::DefaultRoot() : options.home);
  const bool fresh = IsNewDataHome(home);
  if (fresh || options.demo) {
    if (auto assets = FindAssets(options.assets, options.program)) {
      SeedDataHome(home, *assets);
    } else {
      std::cerr << "zebconsole: no shipped files found (give --assets DIR); the home is not seeded\n";
    }
    SeedUserGuide(home, FindWebRoot(options.web_root, options.program));
  }
  if (options.demo) WriteDemoSettings(home);
  for (const auto& folder : {home.conf(), home.logs(), home.data()}) fs::create_directories(folder);
  return home;
}

void Print(const std::string& line) { std::cout << line << std::endl; }

// A key read before start-up, which tells the operator when the file cannot
// be read; until then such a key is its default.
template <typename Key>
auto ReadEarly(const IniFile& ini, const Key& key) -> decltype(ReadSetting(ini, key)) {
  try {
    return ReadSetting(ini, key);
  } catch (const FileError&) {
    return decltype(ReadSetting(ini, key))(key.fallback);
  }
}

}  // namespace

ConsoleOptions ParseConsoleCommandLine(int argc, const char* const* argv) {
  ConsoleOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto is = [&](std::string_view name) { return arg == name || arg.rfind(std::string(name) + "=", 0) == 0; };
    if (is("--home")) {
      options.home = OptionValue(i, argc, argv, "--home");
    } else if (is("--listen")) {
      options.listen = OptionValue(i, argc, argv, "--listen");
    } else if (is("--venue-listen")) {
      options.venue_listen = OptionValue(i, argc, argv, "--venue-listen");
    } else if (arg == "--demo") {
      options.demo = true;
    } else if (is("--assets")) {
      options.assets = OptionValue(i, argc, argv, "--assets");
    } else if (is("--web")) {
      options.web_root = OptionValue(i, argc, argv, "--web");
    } else if (arg == "--install-autostart" || arg == "--remove-autostart") {
      if (options.autostart != ConsoleOptions::Autostart::kNone)
        throw std::invalid_argument("give one of --install-autostart and --remove-autostart");
      options.autostart =
          arg == "--install-autostart" ? ConsoleOptions::Autostart::kInstall : ConsoleOptions::Autostart::kRemove;
    } else {
      throw std::invalid_argument("unknown option " + std::string(arg));
    }
  }
  if (options.home.empty() && options.demo) throw std::invalid_argument("--demo needs --home DIR");
  if (options.autostart != ConsoleOptions::Autostart::kNone &&
      (options.demo || !options.assets.empty() || !options.web_root.empty()))
    throw std::invalid_argument("the autostart takes only --home and --listen");
  if (options.autostart == ConsoleOptions::Autostart::kRemove && (!options.home.empty() || !options.listen.empty()))
    throw std::invalid_argument("--remove-autostart takes no other option");
  options.program = RunningProgram();
  return options;
}

ConsoleApp::ConsoleApp(ConsoleOptions options)
    : options_(std::move(options)),
      home_(PrepareHome(options_)),
      events_(loop_),
      notifier_(events_),
      ui_(notifier_),
      progress_(notifier_, Print),
      signals_(loop_.io(), SIGINT, SIGTERM, SIGHUP),
      quit_timer_(loop_, Millis(250)) {
  IniFile zebconf(home_.zebconf_ini());
  // FormCreate steps 2-3 happen here: the stamp names the logs, which exist
  // from the first step on, and the database is opened once.
  const std::string stamp = FormatDateTime("yyyy-mmm-dd-dddd-hh-nn", loop_.wall_now());
  db_ = std::make_unique<Database>(home_.database());
  logs_ = std::make_unique<EventLogs>(
      home_.logs(), stamp, std::string(kConsoleVersion),
      EventLogs::Switches{ReadEarly(zebconf, setting::EventLog), ReadEarly(zebconf, setting::GSMLog)},
      loop_);
  ctx_.reset(new ConsoleContext{.loop = loop_,
                                .home = home_,
                                .zebconf = zebconf,
                                .settings = settings_,
                                .options = setup_options_,
                                .db = *db_,
                                .logs = *logs_,
                                .ui = ui_,
                                .notifier = notifier_});
  ctx_->session.stamp = stamp;
  power_off_ = std::make_unique<CommandPowerOff>(ReadEarly(zebconf, setting::PowerOffCommand));
  BuildSubsystems();
  RegisterRoutes();
}

ConsoleApp::~ConsoleApp() = default;

void ConsoleApp::BuildSubsystems() {
  // The output screen in the installer's kiosk browser, when configured.
  hooks_.On(LifecycleStep::kShowOutput, "KioskOutput", [this] { ShowKiosk(); });
  hooks_.On(LifecycleStep::kCloseOutput, "KioskOutput", [this] { kiosk_.Close(); });
  // With a kiosk command, the console page comes up on the console monitor too.
  hooks_.On(LifecycleStep::kPlaceConsole, "KioskConsole", [this] { ShowConsoleWindow(); });
  hooks_.On(LifecycleStep::kCloseOutput, "KioskConsole", [this] { console_window_.Close(); });
  parts_ = std::make_unique<ConsoleSubsystems>(
      *ctx_, hooks_, progress_,
      CoreServices{.power_off = power_off_.get(),
                   .downloader = &downloader_,
                   .find_kiosk_browser = [] { return FindKioskBrowserOnPath(); },
                   .version = std::string(kConsoleVersion)});
  parts_->main_window->set_on_closed([this] { Closed(); });

  // The update check trusts the update server's own authority when one is set.
  hooks_.On(LifecycleStep::kSettingsLoaded, "UpdateCAFile",
            [this] { downloader_.set_ca_file(ctx_->settings.setup.UpdateCAFile); });
  // The update manager closes the console before it installs.
  updater_close_ = std::make_unique<UpdaterClose>(
      home_, [this](const std::string& text) { ctx_->LogError(text); },
      [this] { loop_.post([this] { CloseWithoutPowerOff(); }); });

  if (options_.demo) hooks_.On(LifecycleStep::kSettingsLoaded, "DemoPasswords", [this] { UseDemoPasswords(); });

  // ==== System Setup's option controls (console/consolelocks) ====
  option_controls_ = std::make_unique<SetupOptionControls>(*ctx_);
  parts_->video->set_monitor_count([this]() -> std::optional<int> {
    const auto& monitors = option_controls_->monitors();
    if (!monitors) return std::nullopt;
    return static_cast<int>(monitors->size());
  });
  WireSetupOptions(*option_controls_, hooks_, *ctx_, *parts_->output, [this] { ShowKiosk(); });

  // ==== the timers reset on the logo (console/consolelocks) ====
  // A subsystem with timers of its own (pictures, slideshows) adds them here.
  timers_reset_ = std::make_unique<TimersReset>(*ctx_);
  timers_reset_->Add("SystemTimer", parts_->main_window->system_timer());
  timers_reset_->Add("GetTxtTimer", parts_->gsm->GetTxtTimer());
  DisplayRotation& rotation = parts_->moderation->rotation;
  timers_reset_->Add(
      "MsgInterval", [&rotation] { return rotation.msg_interval().enabled() || rotation.output_timer().enabled(); },
      [&rotation] { rotation.Stop(); },
      [&rotation] {
        rotation.Start();
        rotation.StartRotationIfStopped();
      });
  // While a scheduled slideshow plays, its follow-up and slide timers start again.
  Slideshows& slideshows = *parts_->slideshows;
  timers_reset_->Add(
      "HourTimer", [&slideshows] { return slideshows.player.playing(); }, [&slideshows] { slideshows.StopTimers(); },
      [&slideshows] {
        slideshows.scheduler.hour_timer().start();
        slideshows.player.display_timer().start();
        slideshows.player.interval_timer().start();
      });
  Pictures& pictures = *parts_->pictures;
  timers_reset_->Add("PictureMessageTimer", pictures.watch.timer());
  timers_reset_->Add("AutoSlideShowTimer", pictures.display.auto_slideshow_timer());
}

// The kiosk browser on the output monitor, when the machine can tell where
// that is.
void ConsoleApp::ShowKiosk() {
  if (!server_) return;
  kiosk_.Show(ctx_->settings.web.KioskCommand, server_->origin() + "/output",
              KioskPlace{.monitor = option_controls_ ? option_controls_->MonitorAt(ctx_->settings.setup.OutPutMonitor)
                                                     : std::nullopt,
                         .home = home_.root(),
                         .as_root = ::geteuid() == 0});
}

// The console page on "Control Panel Monitor" (the first monitor when there
// is only one), in the window FormShow gives the console, when the kiosk
// command can be told where to put it.
void ConsoleApp::ShowConsoleWindow() {
  const std::string& command = ctx_->settings.web.KioskCommand;
  if (!server_ || !KioskCommandPlacesWindow(command)) return;
  std::optional<Monitor> monitor;
  if (option_controls_) {
    const auto& monitors = option_controls_->monitors();
    monitor = monitors && monitors->size() == 1 ? monitors->front()
                                                : option_controls_->MonitorAt(ctx_->settings.setup.ControlPanelMonitor);
  }
  if (monitor) monitor = ConsoleWindowPlace(*monitor);
  console_window_.Show(command, server_->origin() + "/",
                       KioskPlace{.monitor = monitor, .home = home_.root(), .as_root = ::geteuid() == 0,
                                  .page = "console"});
}

// A demo home opens with passwords everybody may know: they are printed and
// the password box says them, for as long as they are still the ones stored.
void ConsoleApp::UseDemoPasswords() {
  if (parts_->locks->PasswordsNeeded())
    parts_->locks->SetFirstPasswords(kDemoSystemPassword, kDemoSystemPassword, kDemoManagerPassword, kDemoManagerPassword);
  const bool system = parts_->locks->Accepts(PromptPurpose::kSystemPanel, kDemoSystemPassword);
  const bool manager = parts_->locks->Accepts(PromptPurpose::kManagersPanel, kDemoManagerPassword);
  std::string hint;
  if (system) hint = "System Setup: \"" + std::string(kDemoSystemPassword) + "\"";
  if (manager) hint += (hint.empty() ? "" : ", ") + std::string("Manager: \"") + std::string(kDemoManagerPassword) + "\"";
  if (hint.empty()) return;
  Print("Demo passwords - " + hint);
  ctx_->ui.SetLabel("demo_passwords", "Demo home passwords - " + hint);
}

void ConsoleApp::RegisterRoutes() {
  // ==== core ====
  RegisterCoreRoutes(router_, *ctx_, *parts_->main_window);
  updater_close_->Register(router_);
  RegisterUpdateSettingsRoutes(router_, *ctx_);
  // ==== consolelocks ====
  RegisterLockRoutes(router_, *ctx_, *parts_->locks, *parts_->main_window);
  RegisterFirstPasswordRoutes(router_, *parts_->locks);
  RegisterSetupOptionRoutes(router_, *ctx_, *option_controls_);
  RegisterTimersResetRoute(router_, *timers_reset_);
  RegisterUserGuideRoute(router_, home_);

  // ==== intake ====
  RegisterWordFilterRoutes(router_, parts_->intake->word_filter());

  // ==== gsm ====
  RegisterGsmRoutes(router_, *parts_->gsm, *parts_->serial_setup, *parts_->connection_test);
  RegisterTestPhoneRoutes(router_, *parts_->test_phone);
  RegisterPanelCloseRoutes(router_, *ctx_, *parts_->serial_setup);

  // ==== moderation ====
  RegisterAllModerationRoutes(router_, *parts_->moderation);

  // ==== output ====
  RegisterAllOutputRoutes(router_, *parts_->output, FindWebRoot(options_.web_root, options_.program));

  // ==== voting and prize draws ====
  RegisterVotingRoutes(router_, *parts_->voting);

  // ==== SMS campaigns ====
  RegisterCampaignRoutes(router_, *parts_->campaigns);

  // ==== private chat ====
  RegisterChatRoutes(router_, *parts_->chat);

  // ==== picture intake and library ====
  RegisterPictureRoutes(router_, *parts_->pictures);

  // ==== user database administration ====
  RegisterUsersRoutes(router_, *parts_->users);

  // ==== slideshows and the weekly scheduler ====
  RegisterSlideshowRoutes(router_, *parts_->slideshows);

  // ==== video input ====
  RegisterVideoRoutes(router_, *parts_->video);

  // ==== pairing a phone by QR code: the message panel only ====
  pairing_ = std::make_unique<Pairing>(loop_, PairingSetup{[this] { return VenueOrigin(); }, "", ""});
  RegisterPairingRoutes(router_, *pairing_);
  router_.open_to_paired_devices({"/api/moderation/", "/api/state", "/api/ui/", "/api/output/videocloth"});
}

// The venue's own certificate when configured, else the console's authority
// (made at the first start, the machine's certificate renewed when its names
// change). Only a listener beyond loopback needs it, so without one a
// failure is logged and the console runs on.
void ConsoleApp::PrepareTls(ServerOptions& server_options) {
  std::vector<std::string> listens{server_options.listen};
  listens.insert(listens.end(), server_options.also_listen.begin(), server_options.also_listen.end());
  const bool needed = std::any_of(listens.begin(), listens.end(), [](const std::string& text) {
    auto address = parse_listen_address(text);
    return address && !boost::asio::ip::make_address(address->host).is_loopback();
  });
  const std::string certificate = ReadEarly(ctx_->zebconf, setting::TlsCertificate);
  const std::string key = ReadEarly(ctx_->zebconf, setting::TlsKey);
  try {
    if (!certificate.empty() || !key.empty()) {
      server_options.tls = LoadConfiguredIdentity(certificate, key);
      pairing_->setup.fingerprint = CertificateSha256(server_options.tls->certificate_chain_pem);
      return;
    }
    LocalAuthority authority = EnsureLocalAuthority(home_.conf() / "TLS", CurrentMachineNames());
    if (authority.server_renewed) ctx_->logs.WriteEventLog("PrepareTls - made the machine's certificate for its names");
    server_options.tls = authority.server;
    pairing_->setup.ca_pem = authority.ca_pem;
    pairing_->setup.fingerprint = authority.ca_sha256;
  } catch (const std::exception& e) {
    if (needed) throw std::runtime_error("HTTPS cannot start: " + std::string(e.what()));
    ctx_->LogError("PrepareTls - " + std::string(e.what()));
  }
}

std::string ConsoleApp::VenueOrigin() const {
  if (!server_) return {};
  for (std::size_t i = 0; i < server_->listener_count(); ++i) {
    if (!server_->serves_tls(i)) continue;
    const std::string origin = server_->origin(i);
    // A wildcard listener's origin names loopback; a phone needs this
    // machine's address on the venue network (IPv4 first: every phone has it).
    if (origin.find("//127.0.0.1:") == std::string::npos) return origin;
    std::string found;
    for (const auto& address : CurrentMachineNames().addresses) {
      const auto parsed = boost::asio::ip::make_address(address);
      if (parsed.is_loopback()) continue;
      if (parsed.is_v4()) return "https://" + address + ":" + std::to_string(server_->port(i));
      if (found.empty()) found = "[" + address + "]";
    }
    return "https://" + (found.empty() ? std::string("127.0.0.1") : found) + ":" + std::to_string(server_->port(i));
  }
  return {};
}

int ConsoleApp::Run() {
  ServerOptions server_options;
  server_options.listen =
      options_.listen.empty() ? ReadEarly(ctx_->zebconf, setting::Listen) : options_.listen;
  const std::string venue =
      options_.venue_listen.empty() ? ReadEarly(ctx_->zebconf, setting::VenueListen) : options_.venue_listen;
  if (!venue.empty()) server_options.also_listen.push_back(venue);
  PrepareTls(server_options);
  server_options.static_root = FindWebRoot(options_.web_root, options_.program);
  server_options.check_login = LoginCheck(*parts_->locks);
  server_options.log_error = [this](const std::string& text) {
    ctx_->LogError("HttpServer - " + text);
  };
  try {
    server_ = std::make_unique<HttpServer>(loop_, router_, events_, std::move(server_options));
    server_->start();
  } catch (const std::exception& e) {
    server_.reset();
    throw ListenError(e.what());
  }
  Print("ZebConsole " + std::string(kConsoleVersion) + " on " + home_.root().string());
  Print("Console: " + server_->origin() + "/");
  Print("Output:  " + server_->origin() + "/output");
  if (server_->login_required()) Print("Listening beyond this machine: pages ask for the system password");
  if (const std::string origin = VenueOrigin(); !origin.empty())
    Print("Venue network (HTTPS): " + origin + "/  its certificate: http" + origin.substr(5) + "/ca.crt");
  try {
    updater_close_->Publish(server_->origin());
  } catch (const FileError& e) {
    ctx_->LogError("UpdaterClose - " + std::string(e.what()));  // the update manager then cannot close it
  }

  signals_.async_wait([this](const boost::system::error_code& error, int) {
    if (error) return;
    // A signal is a service restart, a log-out or the closing of the
    // terminal the menu entry opened, not the operator's Exit:
    // FormClose never switches an install-mode PC off. The loop survives a
    // throwing handler, so a close that failed half-way would otherwise
    // leave a program that no signal ends.
    CloseWithoutPowerOff();
  });
  parts_->main_window->Start();
  // What a handler let escape is logged and the night goes on.
  loop_.set_error_reporter([this](std::string_view text) { ctx_->LogError("EventLoop - " + std::string(text)); });
  loop_.run();
  return 0;
}

void ConsoleApp::CloseWithoutPowerOff() {
  if (quitting_) return;
  ctx_->Guarded("FormClose - ", [this] { parts_->main_window->FormClose(); });
  if (!quitting_) Closed();
}

void ConsoleApp::Closed() {
  quitting_ = true;
  updater_close_->Withdraw();
  Print("ZebConsole closed");
  signals_.cancel();
  // Let the answer to the request that closed the console go out first.
  quit_timer_.set_handler([this] {
    quit_timer_.stop();
    if (server_) server_->stop();
    loop_.quit();
  });
  quit_timer_.start();
}

}  // namespace zeb
