// zebscripted_modem: the scripted AT modem as a program of its own, for the
// browser tests that need the console on gammu's AT driver (a SIM that asks
// for its PIN). Prints the modem's port (a name that stays when the modem
// comes back) on its first line, then answers until its standard input
// closes. Test code only.
//
//   zebscripted_modem [--pin PIN] [--sms NUMBER TEXT]...
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>

#include "common/modem/testing/scripted_at_modem.h"

int main(int argc, char** argv) {
  zeb::testing::ScriptedAtModem modem;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pin") == 0 && i + 1 < argc) {
      modem.SetSimPin(argv[++i]);
    } else if (std::strcmp(argv[i], "--sms") == 0 && i + 2 < argc) {
      modem.PutIncomingSms("SM", argv[i + 1], argv[i + 2], std::chrono::system_clock::now());
      i += 2;
    } else {
      std::cerr << "usage: zebscripted_modem [--pin PIN] [--sms NUMBER TEXT]...\n";
      return 2;
    }
  }
  std::cout << modem.link_path() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
