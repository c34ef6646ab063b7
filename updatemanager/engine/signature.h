// Ed25519 signatures of update archives (libsodium). The publisher signs each
// archive with a secret key (zebupdatemanager --sign); the update manager
// checks the detached signature against the public key of the "SETUP"
// UpdatePublicKey setting before it unpacks anything.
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

}  // namespace zeb
