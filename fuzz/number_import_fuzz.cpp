// Text pasted into "Number Import" (a list from anywhere): every line is
// either refused or gives a stored number that decodes to digits only.
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/encoder/stored_text.h"
#include "console/users/number_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const auto number = zeb::ImportedNumber(line);
    if (!number || number->empty()) continue;
    const std::string digits = zeb::DecodeStoredText(*number);
    if (digits.empty()) std::abort();
    for (char c : digits) {
      if (!std::isdigit(static_cast<unsigned char>(c))) std::abort();
    }
  }
  return 0;
}
