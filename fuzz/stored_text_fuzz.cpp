// Stored numbers come back from the database and the settings files, where
// anyone may have edited them: decoding refuses what is not a stored form
// with ConversionError and nothing else, and encoding never fails.
#include <cstdlib>
#include <string>

#include "common/encoder/stored_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const std::string decoded = zeb::DecodeStoredText(text);
    // A decoded number is made of the encoder's characters, so it encodes again.
    for (char c : decoded) {
      if (!zeb::IsStoredTextCharacter(c)) std::abort();
    }
    (void)zeb::EncodeStoredText(decoded);
  } catch (const zeb::ConversionError&) {
  }
  const std::string stored = zeb::EncodeStoredText(text);
  (void)zeb::DecodeStoredText(stored);  // our own stored form always decodes
  return 0;
}
