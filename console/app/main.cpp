// zebconsole: the venue console. See console/app/console_app.h.
#include <iostream>
#include <stdexcept>
#include <string>

#include "console/consolelocks/password_hash.h"
#include "console/app/console_app.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--hash-password") {
    // For an installer who sets a master password of their own.
    std::string password;
    std::getline(std::cin, password);
    std::cout << zeb::HashPassword(password) << "\n";
    return 0;
  }
  zeb::ConsoleOptions options;
  try {
    options = zeb::ParseConsoleCommandLine(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "zebconsole: " << e.what() << "\n" << zeb::kConsoleUsage;
    return 2;
  }
  try {
    zeb::ConsoleApp app(std::move(options));
    return app.Run();
  } catch (const std::exception& e) {
    std::cerr << "zebconsole: " << e.what() << "\n";
    return 1;
  }
}
