// How the operator passwords are kept: a salted one-way hash (libsodium's
// crypto_pwhash_str, Argon2id). A value written by an earlier installation
// holds instead the stored-text encoding of "41mz" + password + "w3Tpq7Ra";
// such a value is still accepted, by encoding the typed text the same way,
// and is replaced by a hash when that password is next changed.
//
// Never log or show a typed password or a stored value. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zeb {

// A fresh salted hash of password. Throws std::runtime_error when libsodium
// cannot hash (out of memory).
std::string HashPassword(std::string_view password);

// True when stored is a hash HashPassword made (rather than a legacy value).
bool IsPasswordHash(std::string_view stored);

// The legacy stored form of a typed password.
std::string LegacyEncodedPassword(std::string_view typed);

// True when typed is the password stored. An empty stored value matches
// nothing (no password has been set).
bool StoredPasswordMatches(std::string_view stored, std::string_view typed);
// True when typed is any of the passwords stored.
bool AnyStoredPasswordMatches(const std::vector<std::string>& stored, std::string_view typed);

}  // namespace zeb
