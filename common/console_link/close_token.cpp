/*
 * Makes the random token for a close request, keeps it with the console's address in an INI file,
 * and compares a given token with the expected one. WriteCloseToken fills a temporary file and
 * renames it over the real one, so a reader finds the old content or the new, not half of it. The
 * configuration folder must exist before that, as it is not created here.
 */
#include "common/console_link/close_token.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/files/file_io.h"
#include "common/ini/ini_file.h"

namespace zeb {
namespace {

constexpr std::string_view kSection = "Console";

// Takes the error number as a value because close and unlink in the callers' cleanup may change
// errno.
[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
  throw FileError("Cannot write \"" + path.string() + "\": " + std::strerror(error));
}

}  // namespace

std::filesystem::path CloseTokenPath(const DataHome& home) { return home.conf() / "console-close.token"; }

std::string NewCloseToken() {
  // sodium_init returns 1 when it has already run, so only a negative value is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // Two digits for each of the 32 bytes and the closing NUL make 65 characters.
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

void WriteCloseToken(const DataHome& home, const CloseToken& token) {
  const auto path = CloseTokenPath(home);
  // Section and keys must stay the same as those ReadCloseToken asks for.
  const std::string content = "[Console]\r\nAddress=" + token.address + "\r\nToken=" + token.token + "\r\n";
  // Created 0600 under a fresh name, so the token is never readable by others.
  std::string temp = path.string() + ".XXXXXX";
  // Replaces the X's in temp with the name it chose. The file lies beside the target, which keeps
  // the rename within one file system.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  std::string_view rest = content;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      Fail(path, error);
    }
    // write may take only part of the data; the loop goes on with what is left.
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail(path, error);
  }
}

std::optional<CloseToken> ReadCloseToken(const DataHome& home) {
  const IniFile file(CloseTokenPath(home));
  CloseToken token{file.read_string(kSection, "Address", ""), file.read_string(kSection, "Token", "")};
  // A missing file also ends here, through the empty defaults. An address without a token, or the
  // reverse, is of no use and counts as none.
  if (token.address.empty() || token.token.empty()) return std::nullopt;
  return token;
}

void RemoveCloseToken(const DataHome& home) {
  std::error_code ignored;
  std::filesystem::remove(CloseTokenPath(home), ignored);
}

bool CloseTokenMatches(std::string_view expected, std::string_view given) {
  // An empty expected token matches nothing, not even an empty one. The lengths must be equal
  // because sodium_memcmp reads the same number of bytes from both.
  if (expected.empty() || expected.size() != given.size()) return false;
  return sodium_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

}  // namespace zeb
