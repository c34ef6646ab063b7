// zebscripted_modem: the scripted AT modem on a pseudo terminal as a program
// of its own, for the browser benchmarks: a console whose port is its
// terminal talks to it through gammu's AT driver as to a serial modem, and
// the benchmark hands it guests' SMS as the network would.
//
// Prints "device PATH" once it answers on the terminal. Then each line
// "NUMBER<TAB>TEXT" on standard input is stored in "SM" (announced with
// "+CMTI" once the console has asked for notices) and answered "stored";
// "notices?" is answered "notices N", the notice mode the console asked for
// (1: store and notify); a line it cannot read is answered "error ...".
// Ends at the end of its input.
// Test support only; not installed.
#include <chrono>
#include <iostream>
#include <string>

#include "common/modem/testing/scripted_at_modem.h"

int main() {
  zeb::testing::ScriptedAtModem modem;
  std::cout << "device " << modem.device() << std::endl;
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
