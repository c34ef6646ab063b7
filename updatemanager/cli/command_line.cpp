#include "updatemanager/cli/command_line.h"

#include <optional>
#include <string>

namespace zeb {

UpdaterCommandLine ParseUpdaterCommandLine(int argc, const char* const* argv) {
  UpdaterCommandLine line;
  std::optional<UpdaterCommandLine::Mode> mode;
  bool page_options = false;
  auto set_mode = [&](UpdaterCommandLine::Mode m, std::string_view name) {
    if (mode) throw std::invalid_argument("only one of --check, --install, --keygen and --sign, not " + std::string(name));
    mode = m;
  };
  auto value = [&](int& i, std::string_view name) -> std::string {
    const std::string_view arg = argv[i];
    if (arg.size() > name.size() && arg[name.size()] == '=') return std::string(arg.substr(name.size() + 1));
    if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--"))
      throw std::invalid_argument(std::string(name) + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto is = [&](std::string_view name) { return arg == name || arg.starts_with(std::string(name) + "="); };
    if (is("--home")) {
      line.home = value(i, "--home");
    } else if (is("--listen")) {
      line.listen = value(i, "--listen");
      page_options = true;
    } else if (is("--web")) {
      line.web_root = value(i, "--web");
      page_options = true;
    } else if (arg == "--check") {
      set_mode(UpdaterCommandLine::Mode::kCheck, arg);
    } else if (arg == "--install") {
      set_mode(UpdaterCommandLine::Mode::kInstall, arg);
    } else if (arg == "--yes") {
      line.assume_yes = true;
    } else if (arg == "--no-progress") {
      line.progress = false;
    } else if (is("--keygen")) {
      set_mode(UpdaterCommandLine::Mode::kKeygen, "--keygen");
      line.key_file = value(i, "--keygen");
    } else if (arg == "--sign") {
      set_mode(UpdaterCommandLine::Mode::kSign, arg);
      if (i + 3 >= argc) throw std::invalid_argument("--sign needs KEYFILE, ARCHIVE and SECTION");
      line.key_file = argv[++i];
      line.archive = argv[++i];
      line.section = argv[++i];
    } else {
      throw std::invalid_argument("unknown option " + std::string(arg));
    }
  }
  line.mode = mode.value_or(UpdaterCommandLine::Mode::kPage);
  if (mode && page_options) throw std::invalid_argument("--listen and --web go without --check, --install, --keygen and --sign");
  if (line.mode != UpdaterCommandLine::Mode::kInstall && line.assume_yes)
    throw std::invalid_argument("--yes goes with --install");
  return line;
}

}  // namespace zeb
