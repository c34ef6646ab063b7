/*
 * Hashes operator passwords with libsodium and checks typed text against stored values of either
 * form, choosing the comparison by the stored value's prefix.
 */
#include "console/consolelocks/password_hash.h"

#include <sodium.h>

#include <stdexcept>

#include "common/encoder/stored_text.h"

namespace zeb {
namespace {

constexpr std::string_view kLegacyPrefix = "41mz";
constexpr std::string_view kLegacySuffix = "w3Tpq7Ra";

void EnsureSodium() {
  // sodium_init returns 1 when the library was already started, so only a negative result is a
  // failure. The static runs it once, even with several threads calling, and a failure is
  // remembered.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium cannot start");
}

}  // namespace

std::string HashPassword(std::string_view password) {
  EnsureSodium();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("the password cannot be hashed (out of memory)");
  // crypto_pwhash_str ends its output with a NUL, so the array converts to a string of the right
  // length.
  return out;
}

bool IsPasswordHash(std::string_view stored) { return stored.rfind("$argon2", 0) == 0; }

std::string LegacyEncodedPassword(std::string_view typed) {
  std::string text(kLegacyPrefix);
  text += typed;
  text += kLegacySuffix;
  return EncodeStoredText(text);
}

bool StoredPasswordMatches(std::string_view stored, std::string_view typed) {
  if (stored.empty()) return false;
  if (IsPasswordHash(stored)) {
    EnsureSodium();
    const std::string hash(stored);  // NUL-terminated for libsodium
    return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
  }
  const std::string legacy = LegacyEncodedPassword(typed);
  // sodium_memcmp reads the same number of bytes from both sides, so the sizes must be compared
  // first.
  return legacy.size() == stored.size() && sodium_memcmp(legacy.data(), stored.data(), legacy.size()) == 0;
}

bool AnyStoredPasswordMatches(const std::vector<std::string>& stored, std::string_view typed) {
  for (const auto& value : stored)
    if (StoredPasswordMatches(value, typed)) return true;
  return false;
}

}  // namespace zeb
