/*
 * Builds a working console context in dependency order: folders, settings file, settings,
 * database, setup options, logs, user interface, and last the context that is given all of these.
 * The public fakes are then attached as the context's collaborators. ErrorLogLines reads the log
 * file back so that tests can check what was reported.
 */
#include "console/testing/test_console.h"

#include <fstream>
#include <system_error>

#include "common/settings/settings.h"
#include "common/text/date_format.h"

namespace zeb::testing {

TestConsole::TestConsole(const std::function<void(const DataHome&)>& prepare_home) : home_(folder_.path() / "home") {
  for (const auto& dir : {home_.conf(), home_.logs(), home_.templates(), home_.data()})
    std::filesystem::create_directories(dir);
  if (prepare_home) prepare_home(home_);
  IniFile zebconf(home_.zebconf_ini());
  std::error_code ec;
  // symlink_status does not follow links, so even a dangling link left by prepare_home counts as
  // present and is not written through.
  if (!std::filesystem::exists(std::filesystem::symlink_status(zebconf.path(), ec)))
    WriteSetting(zebconf, setting::RunConf, false);
  try {
    settings_ = LoadZebConf(zebconf);
  } catch (const FileError&) {
    settings_ = DefaultZebConf(zebconf);  // a test of a file in the way; start-up reads it again
  }
  db_ = std::make_unique<Database>(home_.database());
  options_ = LoadSetupOptions(*db_);
  // Taken from the virtual clock once and used for both the logs and the session, so the two
  // agree.
  const std::string stamp = FormatDateTime("yyyy-mmm-dd-dddd-hh-nn", loop_.wall_now());
  logs_ = std::make_unique<EventLogs>(home_.logs(), stamp, "4.0.0.1",
                                      EventLogs::Switches{settings_.setup.EventLog, settings_.setup.GSMLog}, loop_);
  ui_ = std::make_unique<ConsoleUi>(notifier_);
  ctx_.reset(new ConsoleContext{.loop = loop_,
                                .home = home_,
                                .zebconf = zebconf,
                                .settings = settings_,
                                .options = options_,
                                .db = *db_,
                                .logs = *logs_,
                                .ui = *ui_,
                                .notifier = notifier_});
  ctx_->session = {stamp, FormatDateTime("dddd", loop_.wall_now()), FormatDateTime("dddd", loop_.wall_now())};
  // These point at members of this object, so a copied console would still report to the first
  // one's fakes.
  ctx_->with = {.sms = &sms, .counts = &counts, .rotation = &rotation, .output = &output};
}

TestConsole::~TestConsole() = default;

std::vector<std::string> TestConsole::ErrorLogLines() const {
  std::vector<std::string> lines;
  std::ifstream in(logs_->error_log_path());
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skips blank lines and bracketed headings, which leaves the entries.
    if (!line.empty() && line.front() != '[') lines.push_back(line);
  }
  return lines;
}

}  // namespace zeb::testing
