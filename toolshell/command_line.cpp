/*
 * Parses by elimination: each take marks the arguments it claims in taken_, which runs parallel to
 * args_, and finish refuses what is left. So finish has to come after the takes for all known
 * options.
 */
#include "toolshell/command_line.h"

namespace zeb {

CommandLine::CommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i]);
  taken_.assign(args_.size(), false);
}

std::optional<std::string> CommandLine::take(std::string_view name) {
  // Collects the repeats too, so that a second value is refused and not silently ignored.
  std::vector<std::string> values = take_all(name);
  if (values.size() > 1) throw std::invalid_argument(std::string(name) + " is given twice");
  if (values.empty()) return std::nullopt;
  return std::move(values.front());
}

std::vector<std::string> CommandLine::take_all(std::string_view name) {
  std::vector<std::string> values;
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (taken_[i]) continue;
    const std::string& arg = args_[i];
    std::optional<std::string> found;
    if (arg == name) {
      if (i + 1 >= args_.size()) throw std::invalid_argument(std::string(name) + " needs a value");
      taken_[i] = taken_[i + 1] = true;
      // Steps over the value so it is not read as an option itself. The next argument is taken
      // whatever it looks like, even with leading dashes.
      found = args_[++i];
    } else if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
      taken_[i] = true;
      // "--name=" with nothing after it counts as given, with an empty value.
      found = arg.substr(name.size() + 1);
    }
    if (found) values.push_back(std::move(*found));
  }
  return values;
}

bool CommandLine::take_flag(std::string_view name) {
  bool given = false;
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (!taken_[i] && args_[i] == name) given = taken_[i] = true;
  }
  return given;
}

void CommandLine::finish() const {
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (!taken_[i]) throw std::invalid_argument("unknown option " + args_[i]);
  }
}

}  // namespace zeb
