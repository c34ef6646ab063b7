// How the update manager finds a running console and proves it may close it.
// The console writes "Conf/console-close.token" when its server is up: its
// address and a fresh random token, readable by this user only (mode 0600).
// The update manager reads it and sends the token with its close request; a
// browser page can neither read the file nor guess the token. The console
// removes the file when it has closed. Any thread; each call opens and
// closes the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/settings/paths.h"

namespace zeb {

inline constexpr std::string_view kCloseTokenHeader = "X-Zeb-Close-Token";

struct CloseToken {
  std::string address;  // "http://127.0.0.1:8765"
  std::string token;    // 64 hex digits
};

std::filesystem::path CloseTokenPath(const DataHome& home);

// 32 random bytes as hex.
std::string NewCloseToken();

// Writes the file with mode 0600 (replacing an old one). Throws FileError.
void WriteCloseToken(const DataHome& home, const CloseToken& token);

// The file's content; nullopt when there is none or it does not parse.
// Throws FileError when it exists but cannot be read.
std::optional<CloseToken> ReadCloseToken(const DataHome& home);

// Removes the file; no error when it is gone.
void RemoveCloseToken(const DataHome& home);

// Compares in constant time (for equal lengths).
bool CloseTokenMatches(std::string_view expected, std::string_view given);

}  // namespace zeb
