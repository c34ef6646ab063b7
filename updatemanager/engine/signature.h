// Ed25519 signatures of update archives (libsodium). The publisher signs each
// archive with a secret key (zebupdatemanager --sign); the update manager
// checks the detached signature against the public key of the "SETUP"
// UpdatePublicKey setting before it unpacks anything.
//
// An update's signature covers its section name (of the update list)
// together with the archive's SHA-256, so an old signed archive listed under
// a new section name is refused instead of installed again. The ".sig" file
// holds the section name on its first line and the signature on its second.
//
// Text forms: keys and signatures are base64 (standard alphabet, padded) on
// one line; surrounding white space is ignored when read.
// Pure functions; any thread.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zeb {

class SignatureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using UpdatePublicKey = std::array<unsigned char, 32>;

struct SigningKeyPair {
  std::string public_key;  // base64 of 32 bytes: the UpdatePublicKey setting
  std::string secret_key;  // base64 of 64 bytes: the publisher's key file
};

SigningKeyPair GenerateSigningKeys();

// nullopt unless text is the base64 of exactly 32 bytes.
std::optional<UpdatePublicKey> ParsePublicKey(std::string_view text);

// The detached signature of message, as base64. Throws SignatureError when
// secret_key is not the base64 of a 64-byte secret key.
std::string SignDetached(std::string_view message, std::string_view secret_key);

// True when signature (base64 of 64 bytes) is key's signature of message.
bool VerifyDetached(std::string_view message, std::string_view signature, const UpdatePublicKey& key);

// What is signed for the update of section: a fixed heading, the section
// name and the archive's SHA-256 in hex, one line each.
std::string UpdateSignedMessage(std::string_view section, std::string_view archive);

// The ".sig" file of archive for section. Throws SignatureError for a
// section name that is empty or not one line, or a secret key that is not one.
std::string SignUpdate(std::string_view section, std::string_view archive, std::string_view secret_key);

enum class UpdateSignatureCheck { kValid, kOtherSection, kInvalid };
// Checks a ".sig" file for the update of section. kOtherSection: a valid
// signature, but of the update the file names (other_section), not this one.
UpdateSignatureCheck CheckUpdateSignature(std::string_view sig_file, std::string_view section,
                                          std::string_view archive, const UpdatePublicKey& key,
                                          std::string* other_section = nullptr);

}  // namespace zeb
