/*
 * Makes and checks Ed25519 signatures with libsodium, carrying keys and signatures as base64 text.
 * SignUpdate and CheckUpdateSignature both build the signed text with UpdateSignedMessage, so the
 * two sides agree byte for byte. SignDetached and VerifyDetached do the cryptographic work beneath
 * them. Malformed input gives nullopt, false or kInvalid when checking, and SignatureError when
 * signing.
 */
#include "updatemanager/engine/signature.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace zeb {
namespace {

void InitSodium() {
  // The static runs sodium_init once, even with several threads arriving together. It returns 1
  // when the library was already started, hence >= 0; a failure is remembered and makes later
  // calls throw too.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw SignatureError("libsodium could not start");
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string ToBase64(const unsigned char* bytes, std::size_t size) {
  // The macro counts the terminating NUL: 32 bytes need 45 characters here and leave 44 after the
  // resize.
  std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// The decoded bytes when text is the base64 of exactly size bytes.
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text, std::size_t size) {
  text = Trim(text);
  std::vector<unsigned char> bytes(size + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // With no characters to ignore, decoding stops at the first foreign one and can still return 0,
  // so end must have reached the end of the text. The length test turns away well-formed text of
  // the wrong size.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size() || length != size)
    return std::nullopt;
  bytes.resize(size);
  return bytes;
}

}  // namespace

SigningKeyPair GenerateSigningKeys() {
  InitSodium();
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  SigningKeyPair pair{ToBase64(pk, sizeof pk), ToBase64(sk, sizeof sk)};
  sodium_memzero(sk, sizeof sk);
  return pair;
}

std::optional<UpdatePublicKey> ParsePublicKey(std::string_view text) {
  const auto bytes = FromBase64(text, crypto_sign_PUBLICKEYBYTES);
  if (!bytes) return std::nullopt;
  UpdatePublicKey key{};
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

std::string SignDetached(std::string_view message, std::string_view secret_key) {
  InitSodium();
  auto sk = FromBase64(secret_key, crypto_sign_SECRETKEYBYTES);
  if (!sk) throw SignatureError("not a signing key (base64 of a 64-byte Ed25519 secret key)");
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       sk->data());
  sodium_memzero(sk->data(), sk->size());
  return ToBase64(signature, sizeof signature);
}

bool VerifyDetached(std::string_view message, std::string_view signature, const UpdatePublicKey& key) {
  InitSodium();
  // The libsodium call takes no signature length and reads 64 bytes, so a shorter one has to be
  // refused here.
  const auto bytes = FromBase64(signature, crypto_sign_BYTES);
  if (!bytes) return false;
  return crypto_sign_verify_detached(bytes->data(), reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key.data()) == 0;
}

std::string UpdateSignedMessage(std::string_view section, std::string_view archive) {
  InitSodium();
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(archive.data()), archive.size());
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  // Changing a single byte of this layout invalidates signatures already issued.
  return "ZEB Variro update\n" + std::string(section) + "\n" + hex + "\n";
}

std::string SignUpdate(std::string_view section, std::string_view archive, std::string_view secret_key) {
  // A line break in the name would end it early when the check splits the file at its first
  // newline.
  if (section.empty() || section.find_first_of("\r\n") != std::string_view::npos)
    throw SignatureError("the update's section name must be one line of text");
  return std::string(section) + "\n" + SignDetached(UpdateSignedMessage(section, archive), secret_key) + "\n";
}

UpdateSignatureCheck CheckUpdateSignature(std::string_view sig_file, std::string_view section,
                                          std::string_view archive, const UpdatePublicKey& key,
                                          std::string* other_section) {
  const std::size_t line_end = sig_file.find('\n');
  if (line_end == std::string_view::npos) return UpdateSignatureCheck::kInvalid;
  std::string_view named = sig_file.substr(0, line_end);
  if (!named.empty() && named.back() == '\r') named.remove_suffix(1);
  const std::string_view signature = sig_file.substr(line_end + 1);
  // The name in the file is what gets verified, before it is compared with section. A forged file
  // is therefore kInvalid, and kOtherSection is reported only under a genuine signature.
  if (named.empty() || !VerifyDetached(UpdateSignedMessage(named, archive), signature, key))
    return UpdateSignatureCheck::kInvalid;
  if (named == section) return UpdateSignatureCheck::kValid;
  if (other_section) *other_section = std::string(named);
  return UpdateSignatureCheck::kOtherSection;
}

}  // namespace zeb
