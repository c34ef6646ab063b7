#include "console/app/console_app.h"

#include <csignal>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "common/text/date_format.h"
#include "console/consolelocks/first_password_routes.h"
#include "console/consolelocks/lock_routes.h"
#include "console/core/core_routes.h"
#include "console/core/home_seeding.h"
#include "console/core/kiosk_browser.h"
#include "console/core/version.h"
#include "console/intake/word_filter_routes.h"
#include "common/modem/gammu_modem.h"
#include "console/gsm/gsm_routes.h"
#include "console/moderation/moderation_routes.h"
#include "console/output/output_routes.h"
#include "console/app/vote_dispatch.h"
#include "console/voting/voting_routes.h"
#include "console/users/users_routes.h"

#ifndef ZEB_SOURCE_DIR
#define ZEB_SOURCE_DIR ""
#endif

namespace zeb {
namespace {

namespace fs = std::filesystem;

std::string OptionValue(int& i, int argc, const char* const* argv, std::string_view name) {
  const std::string_view arg = argv[i];
  if (arg.size() > name.size() && arg[name.size()] == '=') return std::string(arg.substr(name.size() + 1));
  if (i + 1 >= argc) throw std::invalid_argument(std::string(name) + " needs a value");
  return argv[++i];
}

// The built front end: explicit, installed beside the program, or the
// source tree's web/dist.
fs::path FindWebRoot(const fs::path& explicit_dir, const fs::path& program) {
  if (!explicit_dir.empty()) return explicit_dir;
  std::error_code ec;
  if (!program.empty()) {
    const auto installed = program.parent_path().parent_path() / "share" / "zeb" / "web";
    if (fs::is_regular_file(installed / "index.html", ec)) return installed;
  }
  const fs::path source = fs::path(ZEB_SOURCE_DIR) / "web" / "dist";
  if (!fs::path(ZEB_SOURCE_DIR).empty() && fs::is_directory(source, ec)) return source;
  return {};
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
    } else if (arg == "--demo") {
      options.demo = true;
    } else if (is("--assets")) {
      options.assets = OptionValue(i, argc, argv, "--assets");
    } else if (is("--web")) {
      options.web_root = OptionValue(i, argc, argv, "--web");
    } else {
      throw std::invalid_argument("unknown option " + std::string(arg));
    }
  }
  if (options.home.empty() && options.demo) throw std::invalid_argument("--demo needs --home DIR");
  std::error_code ec;
  options.program = fs::read_symlink("/proc/self/exe", ec);
  return options;
}

ConsoleApp::ConsoleApp(ConsoleOptions options)
    : options_(std::move(options)),
      home_(PrepareHome(options_)),
      events_(loop_),
      notifier_(events_),
      ui_(notifier_),
      progress_(notifier_, Print),
      signals_(loop_.io(), SIGINT, SIGTERM),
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
  ConsoleContext& ctx = *ctx_;

  // ==== core: start-up, close, timers, dialogs (console/core) ====
  main_window_ = std::make_unique<MainWindow>(
      ctx, hooks_, progress_,
      CoreServices{.power_off = power_off_.get(),
                   .downloader = &downloader_,
                   .find_kiosk_browser = [] { return FindKioskBrowserOnPath(); },
                   .version = std::string(kConsoleVersion)});
  main_window_->set_on_closed([this] { Closed(); });
  // The output screen in the installer's kiosk browser, when configured.
  hooks_.On(LifecycleStep::kShowOutput, "KioskOutput", [this] {
    if (server_) kiosk_.Show(ctx_->settings.web.KioskCommand, server_->origin() + "/output");
  });
  hooks_.On(LifecycleStep::kCloseOutput, "KioskOutput", [this] { kiosk_.Close(); });

  // ==== consolelocks: passwords, panels, install mode (console/consolelocks) ====
  locks_ = std::make_unique<ConsoleLocks>(ctx);
  hooks_.On(LifecycleStep::kSettingsLoaded, "LoadMasterPassword", [this] { locks_->LoadMasterPassword(); });

  // ==== intake (console/intake) ====
  intake_ = std::make_unique<Intake>(ctx);
  intake_->Install();
  hooks_.On(LifecycleStep::kLoadWordLists, "LoadFilterWords", [this] { intake_->word_filter().LoadFilterWords(); });
  hooks_.On(LifecycleStep::kLoadWordLists, "LoadSafeWords", [this] { intake_->word_filter().LoadSafeWords(); });

  // ==== gsm (console/gsm) ====
  {
    const ModemFactory make_modem = gammu_modem_factory(home_.root());
    gsm_ = std::make_unique<GsmLink>(
        ctx, make_modem, [this](const std::string& number, const std::string& text, const std::string& time_text) {
          intake_->ProcessMessage(number, text, time_text);
        });
    ctx.with.sms = gsm_.get();
    serial_setup_ = std::make_unique<SerialSetup>(ctx, *gsm_);
    connection_test_ = std::make_unique<ConnectionTest>(ctx, *gsm_, *serial_setup_, make_modem);
    test_phone_ = std::make_unique<TestPhone>(ctx, *gsm_, VirtualModemFolder::default_root(home_.root()));
    hooks_.On(LifecycleStep::kFillSerialPorts, "FillPortList", [this] { serial_setup_->FillPortList(); });
    hooks_.On(LifecycleStep::kSettingsLoaded, "LoadSerialSettings", [this] { serial_setup_->LoadChoices(); });
    hooks_.On(LifecycleStep::kStopPolling, "GetTxtTimer", [this] { gsm_->StopPolling(); });
    hooks_.On(LifecycleStep::kStartPolling, "ApplySerialSettings", [this] {
      try {
        serial_setup_->ApplySerialSettings();
      } catch (const SerialSettingsError& e) {
        ctx_->ui.ShowMessage(e.what(), "error");  // the operator sees why polling is off
      }
    });
    hooks_.On(LifecycleStep::kTemplatesMissing, "GSM timers", [this] {
      gsm_->StopPolling();
      gsm_->SendSMSTimer().stop();
    });
    hooks_.On(LifecycleStep::kStopTimers, "GSM timers", [this] { gsm_->Close(); });
  }

  // ==== moderation (console/moderation) ====
  moderation_ = std::make_unique<Moderation>(ctx);
  moderation_->Install();
  moderation_->HookLifecycle(hooks_);
  moderation_->RegisterDispatch(intake_->dispatch());

  // ==== output (console/output) ====
  output_ = std::make_unique<Output>(ctx);
  output_->Install();
  output_->WatchOutputTicks(moderation_->rotation);
  output_->HookLifecycle(hooks_);

  // ==== voting and prize draws (console/voting) ====
  voting_ = std::make_unique<VotingAndDraws>(ctx);
  RegisterVoteDispatch(intake_->dispatch(), voting_->voting);
  output_->driver.set_vote_source(&voting_->voting);
  gsm_->set_draw_hooks([this] { voting_->draws.SmsSent(); }, {});

  // ==== user database administration (console/users) ====
  users_ = std::make_unique<UserDatabase>(ctx);
}

void ConsoleApp::RegisterRoutes() {
  // ==== core ====
  RegisterCoreRoutes(router_, *ctx_, *main_window_);
  // ==== consolelocks ====
  RegisterLockRoutes(router_, *ctx_, *locks_, *main_window_);
  RegisterFirstPasswordRoutes(router_, *locks_);

  // ==== intake ====
  RegisterWordFilterRoutes(router_, intake_->word_filter());

  // ==== gsm ====
  RegisterGsmRoutes(router_, *gsm_, *serial_setup_, *connection_test_);
  RegisterTestPhoneRoutes(router_, *test_phone_);

  // ==== moderation ====
  RegisterAllModerationRoutes(router_, *moderation_);

  // ==== output ====
  RegisterAllOutputRoutes(router_, *output_, FindWebRoot(options_.web_root, options_.program));

  // ==== voting and prize draws ====
  RegisterVotingRoutes(router_, *voting_);

  // ==== user database administration ====
  RegisterUsersRoutes(router_, *users_);
}

int ConsoleApp::Run() {
  ServerOptions server_options;
  server_options.listen =
      options_.listen.empty() ? ReadEarly(ctx_->zebconf, setting::Listen) : options_.listen;
  server_options.static_root = FindWebRoot(options_.web_root, options_.program);
  server_options.check_login = LoginCheck(*locks_);
  server_options.log_error = [this](const std::string& text) {
    ctx_->LogError("HttpServer - " + text);
  };
  server_ = std::make_unique<HttpServer>(loop_, router_, events_, std::move(server_options));
  server_->start();
  Print("ZebConsole " + std::string(kConsoleVersion) + " on " + home_.root().string());
  Print("Console: " + server_->origin() + "/");
  Print("Output:  " + server_->origin() + "/output");
  if (server_->login_required()) Print("Listening beyond this machine: pages ask for the system password");

  signals_.async_wait([this](const boost::system::error_code& error, int) {
    if (error) return;
    // A signal is a service restart or a log-out, not the operator's Exit:
    // FormClose never switches an install-mode PC off. The loop survives a
    // throwing handler, so a close that failed half-way would otherwise
    // leave a program that no signal ends.
    ctx_->Guarded("FormClose - ", [this] { main_window_->FormClose(); });
    if (!quitting_) Closed();
  });
  main_window_->Start();
  // What a handler let escape is logged and the night goes on.
  loop_.set_error_reporter([this](std::string_view text) { ctx_->LogError("EventLoop - " + std::string(text)); });
  loop_.run();
  return 0;
}

void ConsoleApp::Closed() {
  quitting_ = true;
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
