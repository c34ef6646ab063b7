// The publisher's commands: --keygen makes a signing key, --sign signs an
// update archive so the update manager will accept it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace zeb {

class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes a new secret key to key_file (mode 0600; an existing file is never
// overwritten) and prints the public key for the UpdatePublicKey setting.
// Throws CommandError.
void RunKeygen(const std::filesystem::path& key_file, std::ostream& out);

// Writes archive + ".sig", the signature the update server publishes beside
// the archive, for the update list's section (the update's name): the
// archive installs under that name only. An archive the update manager would
// refuse to unpack is not signed. Throws CommandError. Returns the
// signature's path.
std::filesystem::path RunSign(const std::filesystem::path& key_file, const std::filesystem::path& archive,
                              const std::string& section, std::ostream& out, std::ostream& err);

}  // namespace zeb
