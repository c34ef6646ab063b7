/*
 * Issues and redeems a single pairing token. Issue hashes the random bytes and hands out their
 * base64 text; Redeem decodes the text back to bytes, hashes them and compares. hash_ is both the
 * stored secret and the sign that a link is open, so resetting it ends the link.
 */
#include "console/pairing/pairing_links.h"

#include <sodium.h>

#include <stdexcept>

namespace zeb {
namespace {

constexpr std::size_t kTokenBytes = 32;

std::array<unsigned char, 32> HashOf(const unsigned char* bytes, std::size_t size) {
  std::array<unsigned char, 32> hash{};
  crypto_generichash(hash.data(), hash.size(), bytes, size, nullptr, 0);
  return hash;
}

}  // namespace

std::string PairingLinks::Issue(SteadyTime now) {
  // sodium_init returns 1 when it has already run, so calling it for each link is fine and only a
  // negative value is an error.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  std::array<unsigned char, kTokenBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  char text[sodium_base64_ENCODED_LEN(kTokenBytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(text, sizeof text, bytes.data(), bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  hash_ = HashOf(bytes.data(), bytes.size());
  // A plain memset before the end of a buffer's life may be optimised away; sodium_memzero is not.
  sodium_memzero(bytes.data(), bytes.size());
  expires_ = now + kLinkValidity;
  return text;
}

bool PairingLinks::Redeem(const std::string& token, SteadyTime now) {
  if (!hash_) return false;
  // The end is exclusive: at exactly five minutes the token is refused and forgotten.
  if (now >= expires_) {
    hash_.reset();
    return false;
  }
  std::array<unsigned char, kTokenBytes> bytes{};
  std::size_t size = 0;
  // Text that decodes to more than 32 bytes fails here, and shorter text is caught by the size
  // check. These refusals and a wrong hash leave hash_ in place, so the real token still works.
  if (sodium_base642bin(bytes.data(), bytes.size(), token.data(), token.size(), nullptr, &size, nullptr,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      size != kTokenBytes)
    return false;
  const auto hash = HashOf(bytes.data(), bytes.size());
  if (sodium_memcmp(hash.data(), hash_->data(), hash.size()) != 0) return false;
  hash_.reset();
  return true;
}

std::optional<Millis> PairingLinks::TimeLeft(SteadyTime now) const {
  if (!hash_ || now >= expires_) return std::nullopt;
  return std::chrono::duration_cast<Millis>(expires_ - now);
}

}  // namespace zeb
