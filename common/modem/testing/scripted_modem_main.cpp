// zebscripted_modem: the scripted AT modem on a pseudo terminal as a program
// of its own, for the browser tests and benchmarks that need the console on
// gammu's AT driver (a SIM that asks for its PIN, SMS announced as the
// network would). Test support only; not installed.
//
//   zebscripted_modem [--pin PIN] [--sms NUMBER TEXT]...
//
// --pin: the SIM asks for PIN at power-up; --sms: an SMS waiting in "SM".
// Prints "device PATH" once it answers, PATH a name that stays when the
// modem comes back (the console's ComPort). Then each line
// "NUMBER<TAB>TEXT" on standard input is stored in "SM" (announced with
// "+CMTI" once the console has asked for notices) and answered "stored";
// "notices?" is answered "notices N", the notice mode the console asked for
// (1: store and notify); a line it cannot read is answered "error ...".
// Ends at the end of its input.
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
  std::cout << "device " << modem.link_path() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "notices?") {
      std::cout << "notices " << modem.NoticeMode() << std::endl;
      continue;
    }
    const auto tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) {
      std::cout << "error: expected NUMBER<TAB>TEXT" << std::endl;
      continue;
    }
    modem.ReceiveSms("SM", line.substr(0, tab), line.substr(tab + 1), std::chrono::system_clock::now());
    std::cout << "stored" << std::endl;
  }
  return 0;
}
