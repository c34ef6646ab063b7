/*
 * Runs the GSM tester either as one scan on the terminal or as a page served until a signal
 * arrives. Both modes start from the options parsed here and take the modem factory and the port
 * request folder from the same data home. The scan reports through hooks and ends in an exit code,
 * while the page ties an event loop, a tester and a server together, so there the order of
 * construction matters.
 */
#include "gsmtester/app/tester_app.h"

#include <charconv>
#include <iostream>

#include "common/modem/gammu_modem.h"
#include "common/modem/port_release.h"
#include "common/settings/paths.h"
#include "gsmtester/app/tester_routes.h"
#include "gsmtester/engine/gsm_tester.h"
#include "gsmtester/engine/tester_ports.h"
#include "toolshell/command_line.h"
#include "toolshell/tool_server.h"

namespace zeb {
namespace {

// Splits a scan's output: port results go to out, status and errors to err, so out can be piped
// without chatter. Both streams stay the caller's and are not closed here.
class TerminalScanHooks final : public ScanHooks {
 public:
  TerminalScanHooks(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}
  void Status(const std::string& text) override { std::fprintf(err_, "%s\n", text.c_str()); }
  void Progress(int) override {}
  void PortDone(const std::string& line) override {
    std::fprintf(out_, "%s\n", line.c_str());
    // Flushed per port, so a reader on a pipe sees each result while the scan still runs.
    std::fflush(out_);
  }
  void ComponentError(const std::string& text) override { std::fprintf(err_, "ZebGsmTester: %s\n", text.c_str()); }

 private:
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace

TesterAppOptions ParseTesterCommandLine(int argc, const char* const* argv) {
  CommandLine line(argc, argv);
  TesterAppOptions options;
  options.home = line.take("--home").value_or(DataHome::DefaultRoot().string());
  options.listen = line.take("--listen").value_or(options.listen);
  options.web_root = line.take("--web").value_or("");
  options.ports = line.take_all("--port");
  options.scan = line.take_flag("--scan");
  if (const auto timeout = line.take("--answer-timeout-ms")) {
    int ms = 0;
    auto [end, error] = std::from_chars(timeout->data(), timeout->data() + timeout->size(), ms);
    // The whole text must be the number: "250ms" parses as 250 but stops at the "m" and is
    // refused, as are "", "0", "-5" and a value too big for an int.
    if (error != std::errc() || end != timeout->data() + timeout->size() || ms <= 0) {
      throw std::invalid_argument("--answer-timeout-ms needs a whole number of milliseconds above 0");
    }
    options.answer_timeout = std::chrono::milliseconds(ms);
  }
  // Must follow the last take, when the known options have been read.
  line.finish();
  return options;
}

int RunGsmTesterScan(const TesterAppOptions& options, std::FILE* out, std::FILE* err, ModemFactory modems) {
  if (!modems) modems = gammu_tool_modem_factory(options.home);
  // Ports given by the operator replace the listed ones here, whereas the page hands them to the
  // listing as extras.
  const std::vector<std::string> ports = options.ports.empty() ? ListTesterPorts() : options.ports;
  ScanOptions scan;
  scan.answer_timeout = options.answer_timeout;
  scan.port_requests = PortReleaseRequests::default_root(options.home);
  TerminalScanHooks hooks(out, err);
  const ScanResult result = RunScan(ports, SerialSettings{"", 9600, 8, "N", "1"}, modems, scan, hooks);
  // Returns before the summary, with the same code 1 as a scan that finds no modem.
  if (result.pin_locked) return 1;
  std::fprintf(out, "%zu Modem(s) found\n", result.modems.size());
  for (const FoundModem& modem : result.modems) std::fprintf(out, "%s\n", ModemLine(modem).c_str());
  return result.modems.empty() ? 1 : 0;
}

int RunGsmTesterPage(const TesterAppOptions& options) {
  RealEventLoop loop;
  // Declared before the tester because its change callback holds a reference to this pointer. The
  // pointer is null until the server is made below, hence the callback's check, and it outlives
  // the tester on return.
  std::unique_ptr<ToolServer> server;
  ScanOptions scan;
  scan.answer_timeout = options.answer_timeout;
  scan.port_requests = PortReleaseRequests::default_root(options.home);
  GsmTester tester(loop,
                   GsmTesterOptions{.home = options.home,
                                    .modem_factory = gammu_tool_modem_factory(options.home),
                                    .list_ports = [extra = options.ports] { return ListTesterPorts({}, extra); },
                                    .scan = scan},
                   [&server] {
                     if (server) server->events().notify("tester", nlohmann::json::object());
                   });
  server = std::make_unique<ToolServer>(
      loop, ToolPageOptions{.page = "gsmtester.html",
                            .listen = options.listen,
                            .web_root = FindToolWebRoot(options.web_root),
                            .log_error = [](const std::string& text) { std::cerr << "HttpServer - " << text << "\n"; }});
  RegisterTesterRoutes(server->router(), tester, TesterCaption());
  tester.Start();
  server->Start();
  std::cout << "ZebGsmTester " << ZEB_VERSION << " on " << options.home.string() << "\n"
            << "GSM tester: " << server->origin() << "/" << std::endl;
  server->RunUntilSignal({});
  return 0;
}

}  // namespace zeb
