// Splitting and decoding of request targets ("/path?a=1&b=x%20y").
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zeb {

// Percent-decodes text; in a query, "+" stands for a space. Returns nullopt
// for a malformed escape or an encoded NUL.
std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space = false);

struct Target {
  std::string path;
  std::map<std::string, std::string> query;
};
// Returns nullopt when the target is not an absolute path or does not decode.
std::optional<Target> parse_target(std::string_view target);

}  // namespace zeb
