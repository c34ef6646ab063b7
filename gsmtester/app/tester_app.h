// ZebGsmTester's two modes. With --scan it scans the ports (those given
// with --port, else every port of the machine), prints what it found and
// ends; without it, it serves its page on this PC until Ctrl+C.
//
//   zebgsmtester --home DIR [--listen 127.0.0.1:8767] [--web DIR] [--port PATH]...
//   zebgsmtester --home DIR --scan [--port PATH]...
//
// --answer-timeout-ms N (both modes): how long a port may take to answer
// "AT" at one speed (default 500).
//
// Exit status of --scan: 0 at least one modem found, 1 none (or the SIM
// asks for its PIN), 2 a bad command line.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/modem/modem.h"

namespace zeb {

inline constexpr std::string_view kGsmTesterDefaultListen = "127.0.0.1:8767";

struct TesterAppOptions {
  std::filesystem::path home;
  std::string listen = std::string(kGsmTesterDefaultListen);
  std::filesystem::path web_root;
  std::vector<std::string> ports;  // --port: added to the list; what --scan covers
  std::chrono::milliseconds answer_timeout{500};
  bool scan = false;
};

// Throws std::invalid_argument with a message for the user.
TesterAppOptions ParseTesterCommandLine(int argc, const char* const* argv);

int RunGsmTesterPage(const TesterAppOptions& options);

// --scan: status lines on err, the modem list on out. modems: empty for the
// gammu modem of the data home.
int RunGsmTesterScan(const TesterAppOptions& options, std::FILE* out, std::FILE* err, ModemFactory modems = {});

}  // namespace zeb
