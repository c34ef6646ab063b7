// Reading the small tools' command lines: "--name VALUE" or "--name=VALUE"
// options and bare flags, each known by name; anything else is refused.
// Plain functions on the arguments; any thread.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

class CommandLine {
 public:
  // argv[0] is skipped.
  CommandLine(int argc, const char* const* argv);

  // The value of an option given once; nullopt when absent. Throws
  // std::invalid_argument when the option has no value or is given twice.
  std::optional<std::string> take(std::string_view name);
  // Every value of an option that may be given several times, in order.
  std::vector<std::string> take_all(std::string_view name);
  // True when the flag is given (without a value).
  bool take_flag(std::string_view name);
  // Throws std::invalid_argument naming the first argument nobody took.
  void finish() const;

 private:
  std::vector<std::string> args_;
  std::vector<bool> taken_;
};

}  // namespace zeb
