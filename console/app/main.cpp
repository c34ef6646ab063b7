// zebconsole: the venue console. See console/app/console_app.h.
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/db/database.h"
#include "common/files/file_io.h"
#include "console/consolelocks/password_hash.h"
#include "console/app/console_app.h"
#include "console/app/console_help.h"
#include "console/core/autostart.h"

// Requests that need no running console are settled first: help or version, then password hashing,
// then autostart. Only after these is ConsoleApp built, so none of them opens the data home
// through it.
int main(int argc, char** argv) {
  if (auto answered = zeb::AnswerHelpOrVersion(argc, argv, zeb::kConsoleHelp, std::cout)) return *answered;
  // Recognised only as the sole argument; together with others it is left to
  // ParseConsoleCommandLine.
  if (argc == 2 && std::string(argv[1]) == "--hash-password") {
    // For an installer who sets a master password of their own.
    std::string password;
    // getline drops the newline, so the hash covers just the characters before it.
    std::getline(std::cin, password);
    std::cout << zeb::HashPassword(password) << "\n";
    return zeb::exit_code::kOk;
  }
  zeb::ConsoleOptions options;
  try {
    options = zeb::ParseConsoleCommandLine(argc, argv);
  } catch (const std::invalid_argument& e) {
    return zeb::ReportUsageError(zeb::kConsoleHelp, e.what(), std::cerr);
  }
  if (options.autostart != zeb::ConsoleOptions::Autostart::kNone) {
    const zeb::AutostartReport report =
        options.autostart == zeb::ConsoleOptions::Autostart::kInstall
            ? zeb::InstallAutostart({.program = options.program, .home = options.home, .listen = options.listen},
                                    zeb::UserUnitFolder(), zeb::RunCommandAndWait)
            : zeb::RemoveAutostart(zeb::UserUnitFolder(), zeb::RunCommandAndWait);
    for (const std::string& line : report.lines) (report.done ? std::cout : std::cerr) << line << "\n";
    return report.done ? zeb::exit_code::kOk : zeb::console_exit::kAutostartFailed;
  }
  // Declared outside the try blocks so that the app outlives its construction, and start-up
  // failures get other exit codes than those of Run().
  std::unique_ptr<zeb::ConsoleApp> app;
  try {
    // The handlers below go from specific to general: std::exception placed first would also catch
    // filesystem_error and hide its exit code.
    app = std::make_unique<zeb::ConsoleApp>(std::move(options));
  } catch (const zeb::FileError& e) {
    std::cerr << "zebconsole: the data home cannot be used: " << e.what() << "\n";
    return zeb::console_exit::kHomeUnusable;
  } catch (const zeb::DatabaseError& e) {
    std::cerr << "zebconsole: the database cannot be used: " << e.what() << "\n";
    return zeb::console_exit::kHomeUnusable;
  } catch (const std::filesystem::filesystem_error& e) {
    std::cerr << "zebconsole: the data home cannot be used: " << e.what() << "\n";
    return zeb::console_exit::kHomeUnusable;
  } catch (const std::exception& e) {
    std::cerr << "zebconsole: " << e.what() << "\n";
    return zeb::exit_code::kFailed;
  }
  try {
    return app->Run();
  } catch (const zeb::ListenError& e) {
    // Must stay ahead of the general handler to keep its own exit code.
    std::cerr << "zebconsole: " << e.what() << "\n";
    return zeb::console_exit::kCannotListen;
  } catch (const std::exception& e) {
    std::cerr << "zebconsole: " << e.what() << "\n";
    return zeb::exit_code::kFailed;
  }
}
