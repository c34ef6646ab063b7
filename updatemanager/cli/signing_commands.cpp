/*
 * Makes the publisher's signing key and signs update archives with it. RunKeygen writes the secret
 * half to a new file and prints the public half. RunSign reads that key file and an archive, plans
 * the archive as an unpack would, and writes the signature beside it. Failures of files, archives
 * and keys are turned into CommandError, which the command line front end prints.
 */
#include "updatemanager/cli/signing_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "common/files/file_io.h"
#include "common/settings/update_server.h"
#include "updatemanager/engine/archive_plan.h"
#include "updatemanager/engine/safe_unpack.h"
#include "updatemanager/engine/signature.h"

namespace zeb {

void RunKeygen(const std::filesystem::path& key_file, std::ostream& out) {
  const SigningKeyPair keys = GenerateSigningKeys();
  // O_EXCL makes the test for an existing file and the creation one step, and mode 0600 holds from
  // the start, so the secret is at no moment open to other users.
  const int fd = ::open(key_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    throw CommandError("Cannot create the key file \"" + key_file.string() + "\": " + std::strerror(errno) +
                       (errno == EEXIST ? " (an existing key is never overwritten)" : ""));
  const std::string line = keys.secret_key + "\n";
  // A short write counts as a failure, and fsync comes before the public key is printed, so nobody
  // hands out a public key whose secret half did not reach the disk.
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  // Kept because close and unlink may change errno.
  const int error = errno;
  ::close(fd);
  // A partial file must go, or the next --keygen would stop at it as an existing key.
  if (!written) {
    ::unlink(key_file.c_str());
    throw CommandError("Cannot write the key file \"" + key_file.string() + "\": " + std::strerror(error));
  }
  out << "Secret key written to " << key_file.string() << " (keep it private; it signs updates)\n"
      << "Public key, for the UpdatePublicKey setting of every installation:\n"
      << keys.public_key << std::endl;
}

std::filesystem::path RunSign(const std::filesystem::path& key_file, const std::filesystem::path& archive,
                              const std::string& section, std::ostream& out, std::ostream& err) {
  std::optional<std::string> key, bytes;
  try {
    key = ReadFileIfExists(key_file);
    bytes = ReadFileIfExists(archive);
  } catch (const FileError& e) {
    throw CommandError(e.what());
  }
  if (!key) throw CommandError("No key file \"" + key_file.string() + "\"");
  if (!bytes) throw CommandError("No archive \"" + archive.string() + "\"");
  struct stat st {};
  // Any permission bit for group or others brings the warning: 0640 & 077 is 040, while 0600 & 077
  // is 0. Signing goes on either way.
  if (::stat(key_file.c_str(), &st) == 0 && (st.st_mode & 077))
    err << "warning: " << key_file.string() << " can be read by other users of this machine" << std::endl;
  try {
    // Called for its exceptions alone; the plan is dropped. The limit is 4 GiB of unpacked files.
    PlanArchive(ListArchive(*bytes), std::uint64_t{4} << 30);
  } catch (const std::exception& e) {  // UnsafeArchive, UnpackError
    throw CommandError(std::string(e.what()) + "; not signed");
  }
  std::string signature;
  try {
    // These characters would break the "[section]" heading line of the update list.
    if (section.empty() || section.find_first_of("\r\n[]") != std::string::npos)
      throw CommandError("\"" + section + "\" is no section name of the update list");
    signature = SignUpdate(section, *bytes, *key);
  } catch (const SignatureError& e) {
    throw CommandError("\"" + key_file.string() + "\" is " + e.what());
  }
  std::filesystem::path signature_file = archive;
  // += adds to the file name without a separator, so u1.zip becomes u1.zip.sig and keeps its own
  // extension.
  signature_file += std::string(kSignatureSuffix);
  try {
    ReplaceFileAtomically(signature_file, signature + "\n");
  } catch (const FileError& e) {
    throw CommandError(e.what());
  }
  out << "Signed: " << signature_file.string() << " for the update [" << section << "] (publish it beside "
      << archive.filename().string() << ")" << std::endl;
  return signature_file;
}

}  // namespace zeb
