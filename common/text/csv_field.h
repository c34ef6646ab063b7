// One field of a CSV line (RFC 4180): quoted, with its quotes doubled, only
// when it holds a comma, a quote or a line break, so ordinary fields stay
// byte for byte as they are.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

std::string CsvField(std::string_view text);

}  // namespace zeb
